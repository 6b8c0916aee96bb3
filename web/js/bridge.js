// The native side, reached through the "kickrail" message handler. Every helper copes with a
// native side that lacks a command (it answers "unknown: <op>") or with no native side at all,
// so the game also runs in an ordinary browser.
function call(op, args = {}) {
  const handler = window.webkit?.messageHandlers?.kickrail;
  if (!handler) return Promise.reject(new Error("no native side"));
  return handler.postMessage({ op, ...args });
}

// A text response; XMLHttpRequest decodes it as it arrives, where fetch decodes it all at the end.
function fetched(address) {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open("GET", address);
    request.onload = () => (request.status === 200 ? resolve(request.responseText) : reject(new Error(request.statusText)));
    request.onerror = () => reject(new Error("not fetched"));
    request.send();
  });
}

const quietly = (op, args) => call(op, args).catch(() => null);
// A command answered with a text, or `otherwise` when there is none.
const text = (op, otherwise) => call(op).then(v => (typeof v === "string" ? v : otherwise), () => otherwise);
let playing = null;

export const native = {
  // Library tables as [{ file, json }]; none when the library cannot be read.
  // Fetched as one JSON text, which reaches the page in pieces without holding up its messages;
  // a native side without the address is asked by message.
  async list() {
    try {
      let v = await fetched("tiltwick:list").catch(() => call("list", { as: "text" }));
      if (typeof v === "string") v = JSON.parse(v);
      return Array.isArray(v) ? v.filter(e => typeof e?.file === "string" && typeof e?.json === "string") : [];
    } catch {
      return [];
    }
  },

  // One table's text, for a table the listing had no room for; rejects with why it can't be read.
  table: file => fetched(`tiltwick:table/${encodeURIComponent(file)}`),

  // { file }, { exists: true } or { error }.
  async save(name, json, over = false) {
    try {
      const v = await call("save", { name, json, over });
      return v && typeof v === "object" ? v : { error: "The table could not be saved." };
    } catch (e) {
      return { error: `The table could not be saved (${e.message}).` };
    }
  },

  remove: file => call("remove", { file }),  // rejects with the reason
  reveal: () => call("reveal"),

  getSettings: () => text("getSettings", "{}"),

  setSettings: json => call("setSettings", { json }),

  // The language the program's menus are in, which the page's texts follow; English without one.
  language: () => text("language", "en"),

  // The game's keys as [[what it does, its keys as the desktop names them]], for the desktop's
  // list of the program's keys.
  keys: rows => quietly("keys", { json: JSON.stringify(rows) }),

  // Tells the native side whether a ball is in play; only changes are sent.
  playing(on) {
    if (on === playing) return;
    playing = on;
    quietly("playing", { on });
  },

  rumble(left, right, ms) { quietly("rumble", { left, right, ms }); },

  async full() {
    try {
      await call("full");
    } catch {
      if (document.fullscreenElement) document.exitFullscreen?.();
      else document.documentElement.requestFullscreen?.().catch(() => {});
    }
  },

  // True once the native side has agreed to quit.
  async quit() {
    try {
      await call("quit");
      return true;
    } catch {
      return false;
    }
  },
};
