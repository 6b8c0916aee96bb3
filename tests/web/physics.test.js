import test from "node:test";
import assert from "node:assert/strict";
import * as schema from "../../web/js/schema.js";
import { Game } from "../../web/js/game.js";
import { shipped } from "../../web/tables/shipped.js";
import { fixture } from "./fixture.js";
import * as physics from "../../web/js/physics.js";
import { sunk } from "../../bench/sunk.js";

const load = raw => {
  const { table, error } = schema.load(JSON.stringify(raw));
  assert.equal(error, undefined);
  return table;
};

function place(w, x, y, vx, vy) {
  physics.serve(w);
  Object.assign(w.ball, { x, y, vx, vy });
}

// Where the ball lies in the flipper's frame: along its length, and across (negative above).
function frame(f, b) {
  const c = Math.cos(f.angle), s = Math.sin(f.angle), rx = b.x - f.px, ry = b.y - f.py;
  return { along: rx * c + ry * s, across: -rx * s + ry * c };
}

test("a ball dropped on a flipper never passes through it, at any speed up to the maximum", () => {
  const table = load(fixture());
  const modes = ["rest", "swing", "up"];
  let drops = 0;
  for (const mode of modes)
    for (let speed = 500; speed <= table.maxSpeed; speed += 250)
      for (const at of [5, 30, 55, 80, 98])
        for (const slant of [-0.4, 0, 0.4]) {
          const w = physics.world(table), f = w.flippers[0];
          if (mode === "up") { f.angle = f.up; }
          // Start well above the flipper's surface at this point, aimed at it.
          const c = Math.cos(f.angle), s = Math.sin(f.angle);
          const tx = f.px + c * at, ty = f.py + s * at;
          const vx = slant * speed, vy = Math.sqrt(1 - slant * slant) * speed;
          const lead = 0.03 + (mode === "swing" ? 0 : 0.02);
          place(w, tx - vx * lead, ty - vy * lead - 40, vx, vy);
          for (let tick = 0; tick < 60 && w.ball.live; tick++) {
            const held = mode === "up" || (mode === "swing" && tick >= 2);
            physics.step(w, { left: held });
            const p = frame(f, w.ball);
            if (p.along < -f.base || p.along > f.len + f.tip) break;  // off either end: fair
            assert.ok(p.across < 0, `${mode} ${speed} mm/s at ${at}, slant ${slant}: below at tick ${tick}`);
            assert.ok(physics.flipperDistance(f, f.angle, w.ball.x, w.ball.y).d > w.r - 1,
                      `${mode} ${speed} mm/s at ${at}: sank into the flipper`);
          }
          drops++;
        }
  assert.ok(drops > 500);
});

test("a fast ball never leaves through a wall", () => {
  const table = load(fixture());
  for (let speed = 1000; speed <= table.maxSpeed; speed += 1000)
    for (let deg = 0; deg < 360; deg += 7) {
      const w = physics.world(table);
      place(w, 300, 500, Math.cos(deg * Math.PI / 180) * speed, Math.sin(deg * Math.PI / 180) * speed);
      for (let tick = 0; tick < 120 && w.ball.live; tick++) {
        physics.step(w, {});
        const b = w.ball;
        if (b.y < 900) assert.ok(b.x > 10 && b.x < 590 && b.y > 10, `${speed} at ${deg}°: ${b.x}, ${b.y}`);
      }
    }
});

test("a flipper hits a resting ball harder the faster it swings", () => {
  const table = load(fixture());
  const shot = speed => {
    const t = structuredClone(table);
    t.flippers[0].speed = speed;
    const w = physics.world(t), f = w.flippers[0];
    // Resting on the flipper's top surface, three quarters of the way out.
    const ux = Math.cos(f.angle), uy = Math.sin(f.angle), upx = uy, upy = -ux;
    const probe = [f.px + ux * 75 + upx * 30, f.py + uy * 75 + upy * 30];
    const gap = physics.flipperDistance(f, f.angle, ...probe).d - w.r - 0.01;
    place(w, probe[0] - upx * gap, probe[1] - upy * gap, 0, 0);
    let best = 0;
    for (let tick = 0; tick < 20; tick++) {
      physics.step(w, { left: true });
      best = Math.max(best, -w.ball.vy);
    }
    return best;
  };
  const slow = shot(600), fast = shot(2400);
  assert.ok(slow > 300, `slow swing: ${slow}`);
  assert.ok(fast > 2.5 * slow, `fast ${fast} against slow ${slow}`);
});

test("a bumper throws the ball back faster than it came", () => {
  const table = load(fixture({ bumpers: [{ at: [300, 400], radius: 28, kick: 1100 }] }));
  for (const [vx, vy] of [[0, -800], [300, -700], [-1500, -1500]]) {
    const w = physics.world(table);
    const v = Math.hypot(vx, vy);
    place(w, 300 - vx / v * 150, 400 - vy / v * 150, vx, vy);
    let events = [];
    for (let tick = 0; tick < 30 && !events.some(e => e.type === "bumper"); tick++) events = physics.step(w, {});
    const hit = events.find(e => e.type === "bumper");
    assert.ok(hit, `no bumper hit for ${vx}, ${vy}`);
    assert.ok(hit.force > 0 && hit.force <= 1);
    const b = w.ball;
    assert.ok(Math.hypot(b.vx, b.vy) > v, `speed ${Math.hypot(b.vx, b.vy)} after ${v}`);
    assert.ok((b.x - 300) * b.vx + (b.y - 400) * b.vy > 0, "still moving towards the bumper");
  }
});

test("a gate lets the ball through one way only", () => {
  const table = load(fixture({ gates: [{ from: [200, 500], to: [400, 500] }] }));
  const through = vy => {
    const w = physics.world(table);
    place(w, 300, vy < 0 ? 600 : 400, 0, vy);
    for (let tick = 0; tick < 20; tick++) physics.step(w, {});
    return vy < 0 ? w.ball.y < 500 : w.ball.y > 500;
  };
  assert.equal(through(-2500), true);
  assert.equal(through(1500), false);
});

test("every shipped gate passes a ball from its open side with its speed and stops it from the other", () => {
  for (const raw of shipped) {
    const table = load(raw);
    table.gates.forEach((g, i) => {
      let played = 0;
      const mid = [(g.from[0] + g.to[0]) / 2, (g.from[1] + g.to[1]) / 2];
      const len = Math.hypot(g.to[0] - g.from[0], g.to[1] - g.from[1]);
      const n = [-(g.to[1] - g.from[1]) / len, (g.to[0] - g.from[0]) / len];  // towards the open side
      for (const speed of [100, 300, 1000, 3000])
        for (const side of [1, -1]) {
          const w = physics.world(table);
          // Starting two ticks' travel from the line, at most a ball and a little, moving straight across it.
          const back = Math.min(2 * speed * physics.TICK + 1, w.r + 2);
          place(w, mid[0] + n[0] * side * back, mid[1] + n[1] * side * back, -n[0] * side * speed, -n[1] * side * speed);
          const { x, y } = w.ball, off = x < w.r || y < w.r || x > table.size[0] - w.r || y > table.size[1] - w.r;
          if (off || sunk(w, w.ball) > 0) continue;  // a start beside the gate taken by a wall or the table's edge
          played++;
          let most = 0, crossed = null;
          const beyond = () => (w.ball.x - mid[0]) * n[0] + (w.ball.y - mid[1]) * n[1];
          for (let tick = 0; tick < 6; tick++) {
            const was = [w.ball.x, w.ball.y];
            physics.step(w, {});
            most = Math.max(most, Math.hypot(w.ball.x - was[0], w.ball.y - was[1]));
            assert.ok(sunk(w, w.ball) < 0.5, `${raw.name} gate ${i} at ${speed} mm/s: sunk ${sunk(w, w.ball).toFixed(2)} mm`);
            if (crossed === null && beyond() * side < 0) crossed = { v: Math.hypot(w.ball.vx, w.ball.vy), tick };
          }
          assert.ok(most <= speed * physics.TICK + 3, `${raw.name} gate ${i}: moved ${most.toFixed(1)} mm in a tick at ${speed} mm/s`);
          if (side === 1) {
            assert.ok(crossed, `${raw.name} gate ${i}: stopped from its open side at ${speed} mm/s`);
            assert.ok(Math.abs(crossed.v - speed) < (crossed.tick + 1) * physics.TICK * w.g + 1, `${raw.name} gate ${i}: kept ${crossed.v.toFixed(0)} of ${speed} mm/s`);
          } else assert.ok(crossed === null, `${raw.name} gate ${i}: passed from its closed side at ${speed} mm/s`);
        }
      assert.ok(played >= 2, `${raw.name} gate ${i}: ${played} crossings played`);
    });
  }
});

test("a ball served while another waits on the plunger is put where it fits", () => {
  const table = load(fixture());
  for (const fire of [false, true]) {
    const w = physics.world(table);
    physics.serve(w);
    physics.addBall(w, fire);
    const [a, b] = w.balls;
    assert.ok(Math.hypot(a.x - b.x, a.y - b.y) >= 2 * w.r, `fired ${fire}: ${Math.hypot(a.x - b.x, a.y - b.y).toFixed(2)} mm apart`);
  }
});

test("the plunger launches a resting ball in proportion to the pull", () => {
  const table = load(fixture());
  const launch = pull => {
    const w = physics.world(table);
    physics.serve(w);
    for (let tick = 0; tick < 60; tick++) physics.step(w, { pull });
    const events = physics.step(w, { pull: 0 });
    return { speed: -w.ball.vy, launched: events.some(e => e.type === "launch") };
  };
  const half = launch(0.5), full = launch(1);
  assert.ok(half.launched && full.launched);
  assert.ok(full.speed > 1.5 * half.speed && full.speed <= table.plunger.power * 1.03);
});

test("the same table, seed and inputs always give the same game; another seed another one", () => {
  for (const raw of shipped) {
    const table = schema.load(JSON.stringify(raw)).table;
    const play = gameSeed => {
      const g = new Game(table, { seed: gameSeed });
      let seed = 7;
      const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
      const trace = [];
      for (let tick = 0; tick < 120 * 90; tick++) {
        const t = tick % 1500;
        const r = random();
        if (tick % 700 === 350) g.nudge(r < 0.5 ? "left" : "up");
        g.tick({ left: r < 0.3, right: r > 0.7, pull: t < 100 ? t / 100 : 0 });
        if (tick % 600 === 0) trace.push(g.world.balls.map(b => [b.x, b.y]), g.score);
      }
      return { trace, score: g.score, ball: { ...g.world.ball } };
    };
    const a = play(5), b = play(5), c = play(6);
    assert.ok(a.score > 0, raw.name);
    assert.deepEqual(a, b, raw.name);
    assert.notDeepEqual(a.trace, c.trace, raw.name);
  }
});

test("hands-off games, plunged the same way, never all score alike", () => {
  for (const raw of shipped) {
    const table = schema.load(JSON.stringify(raw)).table;
    const scores = [1, 2, 3, 4, 5].map(seed => {
      const g = new Game(table, { seed });
      for (let tick = 0; tick < 120 * 1200 && !g.over; tick++) g.tick({ pull: tick % 600 < 100 ? 1 : 0 });
      return g.score;
    });
    assert.ok(new Set(scores).size > 1, `${raw.name}: ${scores}`);
  }
});

test("a ball that finds a way out of the cabinet is lost at its edge", () => {
  // No walls along the sides or the top: only a short floor far from the edges.
  const table = load(fixture({ walls: [{ points: [[200, 1100], [400, 1100]] }] }));
  for (const [vx, vy] of [[-3000, 0], [3000, 0], [0, -5000], [2000, -2000]]) {
    const w = physics.world(table);
    place(w, 150, 500, vx, vy);
    let drained = false;
    for (let tick = 0; tick < 240 && !drained; tick++) {
      drained = physics.step(w, {}).some(e => e.type === "drain");
      const b = w.ball;
      assert.ok(b.x + w.r > -1 && b.x - w.r < table.size[0] + 1 && b.y + w.r > -1, `${vx}, ${vy}: at ${b.x}, ${b.y}`);
    }
    assert.ok(drained, `${vx}, ${vy}`);
  }
});

test("sensors that act: a path carries a fast ball to its end, a saucer holds and ejects, a spinner turns", () => {
  const table = load({ ...fixture(), version: 2,
    paths: [{ mouth: [[200, 600], [300, 600]], points: [[250, 300], [450, 300]], minSpeed: 1500, exitSpeed: 1000 }],
    saucers: [{ at: [450, 700], hold: 0.5, angle: 180, power: 1500 }],
    spinners: [{ from: [400, 900], to: [500, 900] }] });
  const cases = [
    // [start, speed, events in order]
    [[250, 700], [0, -2500], ["enter", "path"]],
    [[250, 700], [0, -900], []],
    [[450, 640], [0, 300], ["saucer"]],
    [[450, 850], [0, 2000], ["spinner"]],
  ];
  for (const [[x, y], [vx, vy], want] of cases) {
    const w = physics.world(table);
    place(w, x, y, vx, vy);
    const seen = [];
    let held = 0;
    for (let tick = 0; tick < 240 && w.ball.live; tick++) {
      seen.push(...physics.step(w, {}).filter(e => ["enter", "path", "saucer", "spinner"].includes(e.type)).map(e => e.type));
      if (w.ball.held) held++;
      if (seen.at(-1) === "path") {
        const b = w.ball;
        assert.ok(Math.hypot(b.x - 450, b.y - 300) < 12 && b.vx > 950 && Math.abs(b.vy) < 100, "out at the end, along the last stretch");
        break;
      }
    }
    assert.deepEqual(seen.slice(0, want.length), want, `${x}, ${y} at ${vx}, ${vy}`);
    if (want[0] === "saucer") {
      assert.ok(Math.abs(held - 60) <= 1, `held ${held} ticks`);
      assert.ok(w.ball.vx < 0 && !seen.slice(1).includes("saucer"), "ejected and not caught again at once");
    }
  }
});

test("balls of a multiball bounce off each other", () => {
  const w = physics.world(load(fixture()));
  place(w, 200, 500, 800, 0);
  physics.addBall(w, false);
  Object.assign(w.balls[1], { x: 400, y: 500, vx: -800, vy: 0 });
  for (let tick = 0; tick < 30; tick++) physics.step(w, {});
  assert.ok(w.balls[0].vx < 0 && w.balls[1].vx > 0, `${w.balls[0].vx}, ${w.balls[1].vx}`);
  assert.ok(w.balls[1].x - w.balls[0].x >= 2 * w.r - 0.5);
});

test("a ball balanced on a post rolls off it, while one lying in a pocket is still found stuck", () => {
  const cases = [
    { name: "on top of a post", offset: 0.4, stuck: false },
    { name: "dead centre on a post", offset: 0, stuck: false },
    { name: "on a wall's rounded end", wall: true, offset: 0.8, stuck: false },
    { name: "in a V of walls", pocket: true, offset: 0, stuck: true },
  ];
  for (const c of cases) {
    const walls = [{ points: [[10, 10], [590, 10]] }];
    if (c.wall) walls.push({ points: [[150, 500], [150, 560]] });
    if (c.pocket) walls.push({ points: [[100, 450], [150, 500], [200, 450]] });
    const posts = c.wall || c.pocket ? [] : [{ at: [150, 500], radius: 6 }];
    const table = load(fixture({ walls, posts }));
    const w = physics.world(table);
    const below = c.pocket ? 500 - Math.SQRT2 * (w.r + 2) : 500 - (c.wall ? 2 : 6) - w.r - 0.02;
    place(w, 150 + c.offset, below, 0, 0);
    let stuck = false;
    for (let i = 0; i < 10 / physics.TICK && w.ball.live; i++)
      stuck ||= physics.step(w, {}).some(e => e.type === "stuck");
    assert.equal(stuck, c.stuck, c.name);
    if (!c.stuck) assert.ok(w.ball.y > 520, `${c.name}: rolled off (at ${w.ball.y})`);
  }
});

test("a press of a button is one flip, however many flippers it drives", () => {
  const tables = shipped.map(raw => schema.load(JSON.stringify(raw)).table);
  assert.ok(tables.some(t => t.flippers.filter(f => f.side === "right").length > 1), "a table with two flippers on a side");
  for (const t of tables) {
    const w = physics.world(t), flips = input => physics.step(w, input).filter(e => e.type === "flip").map(e => e.side).sort();
    assert.deepEqual(flips({ left: true, right: true }), ["left", "right"], t.name);
    assert.deepEqual(flips({ left: true, right: true }), [], `${t.name}: held`);
    flips({});
    assert.deepEqual(flips({ right: true }), ["right"], `${t.name}: pressed again`);
  }
});
