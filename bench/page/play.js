"use strict";
// Added to the default game page for the benchmark: walks it through the menu in use, the menu
// left alone until its demo plays, a ball in play, the pause panel and the game-over panel, one
// phase every PHASE ms, and names each phase in the settings text as it begins, so the benchmark
// knows what it is measuring. While the ball is in play it flips when the ball comes near a
// flipper, launches every new ball, never lets the game end, and times the gaps between frames.
(function () {
  const PHASE = 14000;
  const QUIET = 10500;  // ms without input, a little more than the demo behind the menu waits for
  const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
  const mark = text => post({ op: "setSettings", json: text });
  const sleep = ms => new Promise(r => setTimeout(r, ms));
  const key = (type, code, k) => dispatchEvent(new KeyboardEvent(type, { code, key: k }));
  const gaps = [];
  let piloting = false, last = 0, pulling = false;
  const held = { ShiftLeft: false, ShiftRight: false };

  function hold(code, on) {
    if (held[code] === on) return;
    held[code] = on;
    key(on ? "keydown" : "keyup", code, "Shift");
  }

  function pilot(now) {
    if (!piloting) return;
    if (last) gaps.push(now - last);
    last = now;
    requestAnimationFrame(pilot);
    const g = TW.app.view.game;
    if (!g) return;
    TW.app.set({ ball: 1 });  // every ball is the first, so the game never ends
    const w = g.world, b = w.ball, p = w.plunger;
    for (const f of w.flippers) {
      const near = b.live && Math.hypot(b.x - f.px, b.y - f.py) < f.len + 3 * w.r && b.y < f.py + w.r;
      hold(f.side === "left" ? "ShiftLeft" : "ShiftRight", near);
    }
    const waiting = b.live && Math.abs(b.x - p.x) < p.width && b.y > p.top - 3 * w.r && Math.abs(b.vy) < 5;
    if (waiting && !pulling) { pulling = true; key("keydown", "Space", " "); }
    if (pulling && (p.pull > 0.95 || !waiting)) { pulling = false; key("keyup", "Space", " "); }
  }

  const percentile = (v, q) => v.length ? [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.ceil(q * v.length) - 1)] : 0;

  async function run() {
    await KR.app.ready;
    await sleep(500);
    // Someone moving the pointer about now and then keeps the demo from starting.
    const about = setInterval(() => dispatchEvent(new PointerEvent("pointermove")), 2000);
    await mark("menu");
    await sleep(PHASE);
    clearInterval(about);
    await sleep(QUIET);
    await mark("demo");
    await sleep(PHASE);
    document.querySelector("#tables .card button.primary").click();
    piloting = true;
    requestAnimationFrame(pilot);
    await mark("play");
    await sleep(PHASE);
    piloting = false;
    for (const code of Object.keys(held)) hold(code, false);
    if (pulling) key("keyup", "Space", " ");
    const frames = { p50: percentile(gaps, 0.5), p95: percentile(gaps, 0.95), p99: percentile(gaps, 0.99), n: gaps.length };
    key("keydown", "KeyP", "p");
    key("keyup", "KeyP", "p");
    await mark("paused " + JSON.stringify(frames));
    await sleep(PHASE);
    key("keydown", "KeyP", "p");
    key("keyup", "KeyP", "p");
    TW.app.finish();  // the last ball, drained at once: the game ends
    await sleep(500);
    await mark("over");
    await sleep(PHASE);
    await mark("done");
  }

  run().catch(e => mark("failed " + e.message));
})();
