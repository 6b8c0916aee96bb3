// What a table editor is given of a part: handles, each a point it can drag, and the editable
// properties. A handle moves a copy of its item, never the item itself.
const at = (name, get, set) => item => ({ name, at: get(item), move: p => set(structuredClone(item), [p[0], p[1]]) });

// A handle on a point field of the item, such as "at" or "from".
const field = name => at(name, o => o[name], (o, p) => { o[name] = p; return o; });

// A handle on each point of a list field, such as a wall's "points".
const each = name => item => item[name].map((_, i) =>
  at(`${name}[${i}]`, o => o[name][i], (o, p) => { o[name][i] = p; return o; })(item));

// Handles for the given point fields and point lists, in order.
const handles = (...makers) => item => makers.flatMap(m => [m(item)].flat());

export { at, field, each, handles };
