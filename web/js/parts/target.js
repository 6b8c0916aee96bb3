// Targets: stand-up targets, and drop targets that fall when hit until their bank is complete.
// Targets sharing a bank name score the bank when all are hit, which raises them again and may
// light the lock or start the next mode.
import { fail, number, point, text, distinct } from "./check.js";
import { RESTING, segment } from "./kit.js";
import { field, handles } from "./edit.js";
import { around, tone, SHADE } from "./paint.js";
import { n, cap, middle, names } from "./words.js";

const indices = (list, test) => list.map((x, i) => i).filter(i => test(list[i]));

// Stands the targets with these indices up again.
function raise(w, bank) {
  for (const i of bank) w.targets[i].on = true;
}

export default {
  name: "target", key: "targets", since: 1, flashes: true, nouns: ["target", "targets"], rank: 2,
  fields(o, p, { size }) {
    const kind = o.kind ?? "stand";
    if (kind !== "drop" && kind !== "stand") fail(`${p}.kind`, "expected \"drop\" or \"stand\"");
    const from = point(o.from, `${p}.from`, size), to = point(o.to, `${p}.to`, size);
    distinct(from, to, p);
    return { kind, from, to, bank: text(o.bank, `${p}.bank`, { def: "" }),
             score: Math.round(number(o.score, `${p}.score`, { min: 0, max: 1e6, def: kind === "drop" ? 250 : 500 })) };
  },

  build(w, targets) {
    w.targets = targets.map((t, i) => segment(t.from, t.to, 3, 0.3, "target", i));
    w.segs.push(...w.targets);
  },

  struck(w, b, shape, { vn, force }, events) {
    if (-vn > RESTING) {
      events.push({ type: "target", index: shape.index, force });
      if (w.table.targets[shape.index].kind === "drop") shape.on = false;
    }
  },

  play(g) { g.hit = g.table.targets.map(() => false); },

  score(g, e, more) {
    const t = g.table, target = t.targets[e.index];
    g.award(target.score, e);
    g.bonus += g.rules.bonus.target;
    g.hit[e.index] = true;
    g.goal("target", more);
    if (target.bank) {
      const bank = indices(t.targets, x => x.bank === target.bank);
      if (bank.every(i => g.hit[i])) {
        const done = { type: "bank", bank: target.bank };
        g.award(g.rules.bankScore * bank.length, done);
        g.bonus += g.rules.bonus.bank;
        more.push(done);
        for (const i of bank) g.hit[i] = false;
        raise(g.world, bank);
        if (g.lockSaucer >= 0 && !g.lockLit && !g.multiball) { g.lockLit = true; more.push({ type: "lockLit" }); }
        if (g.modeSaucer < 0) g.startMode(more);
      }
    }
    g.skillOff();
  },

  lamp(i, game) {
    if (game.hit[i] && game.table.targets[i].kind === "stand") return "on";
    return game.modeGoal?.() === "target" ? "flash" : "off";
  },

  outline: t => t.targets.map(x => [x.from, x.to, 4.5]),

  draw(r, game, put) {
    const t = game.table, col = t.colors;
    game.world.targets.forEach((s, i) => {
      const target = t.targets[i];
      const on = r.lit("target", i) || r.lamp("target", i, target.from, game) > 0.5;
      put(7, `target${i}`, `${s.on} ${on}`, around([target.from, target.to], 7), () => {
        // Down, a slot in the playfield; up, a face on a post with its shadow behind it.
        if (!s.on) {
          r.line(target.from, target.to, 4, "#08080c");
          return;
        }
        r.line([target.from[0] + 2, target.from[1] + 3], [target.to[0] + 2, target.to[1] + 3], 6, SHADE);
        r.line(target.from, target.to, on ? 9 : 7, tone(col.targets, -0.5));
        r.line(target.from, target.to, on ? 7 : 5, on ? "#ffffff" : col.targets);
        r.line(target.from, target.to, 1.5, tone(col.targets, 0.6));
      });
    });
  },

  sound(s) { s.tone("triangle", 700, 640, 0.09, 0.35); s.hiss(3200, 4, 0.02, 0.3); },

  card(t, rules, { lockAt, modeAt }) {
    const banks = [...new Set(t.targets.map(x => x.bank).filter(Boolean))];
    const bankTargets = b => t.targets.filter(x => x.bank === b);
    const bankNames = names(t, banks, b => bankTargets(b).reduce((s, x) => s + middle([x.from, x.to]), 0) / bankTargets(b).length, () => "bank");
    return banks.map((b, i) => {
      const count = bankTargets(b).length;
      const does = [`${n(rules.bankScore)} a target when ${count === 1 ? "it is" : count === 2 ? "both are" : `all ${count} are`} hit`];
      if (lockAt >= 0) does.push("lights the lock");
      if (modeAt < 0 && rules.modes.length) does.push("starts the next mode");
      return `${cap(bankNames[i])}: ${does.join("; ")}`;
    });
  },

  editor: {
    make: ([x, y]) => ({ from: [x - 15, y], to: [x + 15, y] }),
    handles: handles(field("from"), field("to")),
    props: [{ name: "kind", type: "choice", options: ["stand", "drop"] }, { name: "bank", type: "text", max: 200, def: "" },
            { name: "score", type: "score", def: o => (o.kind === "drop" ? 250 : 500) }],
  },
};

export { raise };
