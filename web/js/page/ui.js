// Small pieces of screen every screen uses: notices, the banner over the table, buttons, focus.
export const $ = id => document.getElementById(id);

// Notices wait their turn, so one never hides another.
const notices = [];
export function notice(text) {
  notices.push(text);
  if (notices.length === 1) showNotice();
}

function showNotice() {
  const n = $("notice");
  n.textContent = notices[0];
  n.classList.add("on");
  setTimeout(() => {
    notices.shift();
    if (notices.length) showNotice(); else n.classList.remove("on");
  }, 4000);
}

let bannerTimer = 0;
export function banner(text, seconds = 1.6) {
  const b = $("banner");
  b.textContent = text;
  b.classList.add("on");
  clearTimeout(bannerTimer);
  bannerTimer = setTimeout(() => b.classList.remove("on"), seconds * 1000);
}

export const clearBanner = () => $("banner").classList.remove("on");

export function button(label, onClick, cls = "") {
  const b = document.createElement("button");
  b.textContent = label;
  if (cls) b.className = cls;
  b.addEventListener("click", onClick);
  return b;
}

export function focusFirst(root) {
  root.querySelector("button:not([disabled]), input:not([hidden])")?.focus();
}

// Arrow keys and the directional pad walk through the buttons of `root`.
export function moveFocus(root, step) {
  const items = [...root.querySelectorAll("button, input")].filter(el => !el.disabled && el.offsetParent !== null);
  if (!items.length) return;
  const at = items.indexOf(document.activeElement);
  items[at < 0 ? 0 : (at + step + items.length) % items.length].focus();
}

// Text of the screen changed only when it differs, so a frame lays out nothing that stayed.
export function put(id, text) {
  const el = $(id);
  if (el.textContent !== text) el.textContent = text;
}

export { num as points } from "../words.js";
