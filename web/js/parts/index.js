// The kinds of part a table is built from, in the one order everything takes them in: the order
// a table's lists are checked and kept in, and the order the world builds and senses them. A new
// kind is a module here and a line in this list.
//
// A kind's module exports one object:
//   name, key         its name (also the type of the events it reports) and the table's field
//   since, min        the table version that brought it; the entries a table must have
//   single            one object rather than a list (the plunger)
//   fields(o, path, table)   an item checked, with defaults filled in (`table`: size, radius,
//                     maxSpeed and version of the table being read); `whole(items)` checks a list;
//                     `warn(items, table)` says what a table lets pass that a player would miss
//   build(w, items)   its shapes in the world's segs, circles and flippers, and its own state
//   serve, tick, carry, sense, struck   what it does in the world: on a new ball, every tick,
//                     to a ball it carries or holds, to a ball after each sub-step, to a ball hitting it
//   play(g), score(g, e, more)   its state in a new game, and its events scored under the rules
//   lamp(i, game)     what its insert shows; draw(r, game, put, frame) and still(r, table)
//   raises(t, b)      whether it lifts a ball above the playfield
//   outline(t)        what it covers of the playfield, as capsules [a, b, radius], kept clear by labels
//   flashes, sound(s, e, t, force), feel(e, t)   its events flash it, sound, and rumble
//   nouns, rank, card(t, rules, c), shots, shot(t, i)   its words for modes; its place among the
//                     shots on the instruction card and in the audits, its lines and shot kinds
//   editor: { handles(item), props }   the points an editor drags and the properties it edits
import wall from "./wall.js";
import post from "./post.js";
import bumper from "./bumper.js";
import sling from "./sling.js";
import target from "./target.js";
import lane from "./lane.js";
import gate from "./gate.js";
import flipper from "./flipper.js";
import kickback from "./kickback.js";
import saucer from "./saucer.js";
import spinner from "./spinner.js";
import path from "./path.js";
import light from "./light.js";
import plunger from "./plunger.js";

const parts = [wall, post, bumper, sling, target, lane, gate, flipper, kickback, saucer, spinner, path, light, plunger];
const byName = Object.fromEntries(parts.map(p => [p.name, p]));

// The parts with a hook, in order; kept, as the world asks at every sub-step.
const lists = new Map();
const having = hook => lists.get(hook) ?? lists.set(hook, parts.filter(p => p[hook])).get(hook);

// The shot kinds, as the card and the audits rank them.
const ranked = parts.filter(p => p.rank !== undefined).sort((a, b) => a.rank - b.rank);

// The rumble an event of a part gives, [left, right, ms], or null.
const feel = (e, table) => byName[e.type]?.feel?.(e, table) ?? null;

export { parts, byName, having, ranked, feel };
