// Flashing and movement for the player who asks for calm, or whose desktop asks to reduce
// animation (WebKit tells the page as "prefers-reduced-motion"): lamps that never change more
// than three times a second and fade through their shows, a display without blinking or
// sparkles, and a table that does not jolt.
import { prefs } from "./player.js";
import { renderer, display, marquee } from "./devices.js";

const desktop = globalThis.matchMedia?.("(prefers-reduced-motion: reduce)");

export const calm = () => prefs().motion === "calm" || (prefs().motion === "desktop" && !!desktop?.matches);

export function applyMotion() {
  const on = calm();
  renderer.lights.calm = on;
  display.calm = marquee.calm = on;
  document.documentElement.classList.toggle("calm", on);
}

desktop?.addEventListener?.("change", applyMotion);
