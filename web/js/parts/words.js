// Wording the instruction card shares between the parts' lines, in the player's language.
import { t as say, tn, num, N_ } from "../words.js";

const n = v => num(Math.round(v));
const plural = (count, [one, many]) => `${num(count)} ${tn(count, one, many)}`;
const cap = s => s[0].toUpperCase() + s.slice(1);
const middle = seg => (seg[0][0] + seg[1][0]) / 2;

// "left", "centre" or "right", by where on the table's width `x` lies.
const side = (table, x) => (x < table.size[0] / 3 ? say("left") : x > (table.size[0] * 2) / 3 ? say("right") : say("centre"));

// The kinds of part the card names by their place.
const KINDS = { ramp: N_("ramp"), orbit: N_("orbit"), saucer: N_("saucer"), scoop: N_("scoop"), bank: N_("bank") };

// Names for a list of parts by their place, numbered where two share one: "left ramp", "left ramp 2".
function names(table, items, at, kind) {
  const seen = {};
  return items.map((x, i) => {
    const base = say("{side} {kind}", { side: side(table, at(x)), kind: say(KINDS[kind(x, i)] ?? kind(x, i)) });
    seen[base] = (seen[base] ?? 0) + 1;
    return seen[base] > 1 ? `${base} ${seen[base]}` : base;
  });
}

export { say, n, plural, cap, middle, names };
