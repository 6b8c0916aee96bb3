"use strict";
// The player's options and high scores, kept by the native side as one JSON text. Whatever the
// stored text holds, `parse` gives complete settings: unreadable or odd entries take defaults.
(function (TW) {
  const ACTIONS = ["left", "right", "plunger", "pause", "menu", "full"];
  const KEYS = {
    left: ["ShiftLeft", "KeyZ"], right: ["ShiftRight", "Slash"], plunger: ["Space", "Enter"],
    pause: ["KeyP"], menu: ["Escape"], full: ["KeyF"],
  };
  const TOP = 5;  // high scores kept per table

  function defaults() {
    return { volume: 0.7, rumble: true, keys: structuredClone(KEYS), scores: {} };
  }

  const isObject = v => v !== null && typeof v === "object" && !Array.isArray(v);

  function parse(text) {
    const s = defaults();
    let raw;
    try { raw = JSON.parse(text); } catch { return s; }
    if (!isObject(raw)) return s;
    if (typeof raw.volume === "number" && raw.volume >= 0 && raw.volume <= 1) s.volume = raw.volume;
    if (typeof raw.rumble === "boolean") s.rumble = raw.rumble;
    if (isObject(raw.keys))
      for (const a of ACTIONS) {
        const k = raw.keys[a];
        if (Array.isArray(k) && k.length && k.every(c => typeof c === "string" && c.length < 40)) s.keys[a] = k.slice(0, 4);
      }
    if (isObject(raw.scores))
      for (const [name, list] of Object.entries(raw.scores)) {
        if (!Array.isArray(list)) continue;
        const good = list.filter(e => isObject(e) && Number.isSafeInteger(e.score) && e.score >= 0 && typeof e.date === "string");
        if (good.length) s.scores[name] = good.sort((a, b) => b.score - a.score).slice(0, TOP);
      }
    return s;
  }

  // Adds a finished game's score; returns its place in the table's list (0 is best), or -1.
  function record(s, table, score, date) {
    if (score <= 0) return -1;
    const list = s.scores[table] ||= [];
    const entry = { score, date };
    let at = list.findIndex(e => score > e.score);
    if (at < 0) at = list.length;
    if (at >= TOP) return -1;
    list.splice(at, 0, entry);
    list.length = Math.min(list.length, TOP);
    return at;
  }

  const best = (s, table) => s.scores[table]?.[0]?.score ?? 0;

  // Binds a key to one action alone, taking it away from any other.
  function bind(s, action, code) {
    for (const a of ACTIONS) s.keys[a] = s.keys[a].filter(c => c !== code);
    s.keys[action] = [code];
    for (const a of ACTIONS) if (!s.keys[a].length) s.keys[a] = KEYS[a].filter(c => !Object.values(s.keys).flat().includes(c)).slice(0, 1);
  }

  TW.settings = { ACTIONS, KEYS, defaults, parse, record, best, bind };
})(globalThis.TW ||= {});
