"use strict";
// The attract mode behind the start menu.
(function (TW) {
  const P = TW.page;
  const $ = id => document.getElementById(id);
  const TICK = TW.physics.TICK;

  // ---- attract mode --------------------------------------------------------------------------

  // After a quiet spell on the start menu a demo game plays behind it, as on an arcade cabinet;
  // any key, pointer move or controller input stops it, and it rests after a while or while the
  // window is in the background, so an idle menu costs nothing.
  const ATTRACT_WAIT = 10;     // seconds without input before the demo starts
  const ATTRACT_LENGTH = 120;  // seconds the demo plays before it rests
  const DEMO_LENGTH = 40;      // seconds of one table before the next
  const DEMO_RATE = 30;        // frames a second the demo is drawn at: behind the menu it looks as smooth, at half the cost
  const attract = { demo: null, at: -1, frame: 0, timer: 0, last: 0, acc: 0, shown: 0, words: 0, line: 0, prev: null };

  const attracting = () => P.state.screen === "menu" && !document.hidden && attract.shown < ATTRACT_LENGTH;

  // Someone is about: the demo stops and waits for the next quiet spell.
  function stir() {
    rest();
    attract.timer = setTimeout(() => {
      attract.shown = 0;
      if (!attract.frame && attracting()) attract.frame = requestAnimationFrame(attractFrame);
    }, ATTRACT_WAIT * 1000);
  }

  function rest() {
    cancelAnimationFrame(attract.frame);
    clearTimeout(attract.timer);
    attract.frame = attract.last = 0;
    const tagline = $("menu").querySelector(".tagline");
    if (attract.line) { attract.line = 0; tagline.textContent = "Pick a table and play."; }
  }

  function nextDemo() {
    const tables = [...P.state.shipped, ...P.state.library].filter(e => e.table);
    if (!tables.length) return;
    attract.at = (attract.at + 1) % tables.length;
    attract.demo = new TW.Demo(tables[attract.at].table, attract.at + 1);
    attract.prev = null;
  }

  function attractFrame(now) {
    attract.frame = 0;
    if (!attracting()) { attract.last = 0; return; }
    // A few ms to spare, so that a display frame that comes a little early is not skipped too.
    if (attract.last && now - attract.last < 1000 / DEMO_RATE - 4) { attract.frame = requestAnimationFrame(attractFrame); return; }
    const dt = attract.last ? Math.min(0.1, (now - attract.last) / 1000) : 0;
    attract.last = now;
    attract.shown += dt;
    const d = attract.demo;
    if (!d || d.game.over || d.game.ticks * TICK > DEMO_LENGTH) nextDemo();
    if (attract.demo) {
      const g = attract.demo.game;
      for (attract.acc += dt; attract.acc >= TICK; attract.acc -= TICK) {
        attract.prev = { balls: g.world.balls.map(b => ({ b, x: b.x, y: b.y })), angles: g.world.flippers.map(f => f.angle) };
        attract.demo.tick();
      }
      P.renderer.draw(g, attract.prev, attract.acc / TICK, dt, 0);
    }
    if ((attract.words -= dt) <= 0) { attract.words = 3.5; sayAttract(); }
    attract.frame = requestAnimationFrame(attractFrame);
  }

  // The line under the title: what is playing, how to start, and the best scores of each table.
  function sayAttract() {
    const lines = ["Pick a table and play."];
    if (attract.demo) lines.push(`Demo: ${attract.demo.game.table.name}`);
    for (const e of [...P.state.shipped, ...P.state.library].filter(x => x.table)) {
      const top = P.scoreList(e)[0];
      if (top) lines.push(`${e.table.name} high score: ${top.initials ?? "---"} ${P.points(top.score)}`);
    }
    attract.line = (attract.line + 1) % lines.length;
    $("menu").querySelector(".tagline").textContent = lines[attract.line];
  }

  Object.assign(P, { ATTRACT_WAIT, ATTRACT_LENGTH, DEMO_LENGTH, DEMO_RATE, attract, attracting, stir, rest, nextDemo, attractFrame, sayAttract });
})(globalThis.TW ||= {});
