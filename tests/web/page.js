// The whole page in Node, on a small stand-in for the browser: elements that keep what is set on
// them and their listeners, frames run by hand, no native side. Enough to drive the page's own
// screens the way a player does.

class Element {
  constructor(tag = "div", id = "") {
    Object.assign(this, { tagName: tag.toUpperCase(), id, children: [], listeners: {}, hidden: false, disabled: false,
                          textContent: "", className: "", title: "", value: "", checked: false, type: "", style: {}, dataset: {}, clientWidth: 1280, clientHeight: 720 });
    this.classList = { add() {}, remove() {}, toggle() {}, contains: () => false };
  }

  addEventListener(type, f) { (this.listeners[type] ||= []).push(f); }
  removeEventListener() {}
  dispatch(type, extra = {}) {
    for (const f of this.listeners[type] ?? []) f({ type, target: this, currentTarget: this, preventDefault() {}, ...extra });
  }

  click() { this.dispatch("click"); }
  focus() { document.activeElement = this; }
  blur() { if (document.activeElement === this) document.activeElement = null; }
  append(...c) { this.children.push(...c); }
  contains(el) { return el === this || this.children.some(c => c.contains?.(el)); }
  replaceChildren(...c) { this.children = c; }
  get offsetParent() { return this.hidden ? null : {}; }
  getBoundingClientRect() { return { left: 0, top: 0, right: 280, bottom: 400, width: 280, height: 400 }; }
  getContext() { return context; }

  // Descendants matching "tag", ".class" or "tag.class"; the page's other selectors find none.
  querySelectorAll(selector) {
    const found = [];
    const [tag, cls] = selector.split(".");
    const walk = el => el.children.forEach(c => {
      if ((!tag || c.tagName === tag.toUpperCase()) && (!cls || c.className.split(" ").includes(cls))) found.push(c);
      walk(c);
    });
    walk(this);
    return found;
  }

  querySelector(selector) { return this.querySelectorAll(selector)[0] ?? (this.fixed[selector] ||= new Element()); }
  get fixed() { return (this._fixed ||= {}); }
}

// A drawing context that accepts everything and draws nothing.
const context = new Proxy({}, {
  get: (t, k) => (k in t ? t[k] : k === "createImageData" ? (w, h) => ({ data: new Uint8ClampedArray(4 * w * h) })
                                                        : () => ({ addColorStop() {} })),
  set: (t, k, v) => { t[k] = v; return true; },
});

const ids = {};
const documentListeners = new Element();
const document = {
  hidden: false, activeElement: null, documentElement: new Element("html"),
  getElementById: id => (ids[id] ||= new Element(id === "table" ? "canvas" : "section", id)),
  createElement: tag => new Element(tag),
  addEventListener: (type, f) => documentListeners.addEventListener(type, f),
  dispatch: (type, extra) => documentListeners.dispatch(type, extra),
};

const windowListeners = new Element();
let frames = [];
Object.assign(globalThis, {
  window: globalThis, document, devicePixelRatio: 1,
  addEventListener: (type, f) => windowListeners.addEventListener(type, f),
  dispatch: (type, extra) => windowListeners.dispatch(type, extra),
  requestAnimationFrame: f => { frames.push(f); return frames.length; },
  cancelAnimationFrame: () => {},
});

let now = 0;
// Runs the frames asked for, `count` times, 1/60 s apart.
function run(count) {
  for (let i = 0; i < count; i++) {
    now += 1000 / 60;
    const due = frames;
    frames = [];
    for (const f of due) f(now);
  }
}

// The page reads the stand-ins as it loads, so it is loaded only once they are in place.
await import("../../web/js/app.js");

export const TW = globalThis.TW, KR = globalThis.KR, $ = document.getElementById;
export { document, run };
