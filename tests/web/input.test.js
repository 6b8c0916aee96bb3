import test from "node:test";
import assert from "node:assert/strict";
import * as physics from "../../web/js/physics.js";
import * as schema from "../../web/js/schema.js";
import * as settings from "../../web/js/settings.js";
import { Game } from "../../web/js/game.js";
import { Input } from "../../web/js/input.js";
import { fixture } from "./fixture.js";

function setup() {
  const { table } = schema.load(JSON.stringify(fixture()));
  const g = new Game(table), input = new Input();
  input.bindings = structuredClone(settings.PADS);
  input.setLive(true);
  // Runs ticks; returns the events of the kind asked for.
  const run = (ticks, type = "launch") => {
    const seen = [];
    for (let i = 0; i < ticks; i++) seen.push(...g.tick(input.tick(physics.TICK)).filter(e => e.type === type));
    return seen;
  };
  return { g, input, run };
}

test("a plunger let go launches; one let go by the controller vanishing, focus lost or a pause goes back quietly", () => {
  const ends = {
    "let go": input => input.pad("ly", 0),
    "controller gone": input => { input.pad("ly", 0); input.releasePads(); },
    "focus lost": input => input.release(),
    "let go while paused": input => { input.setLive(false); input.pad("ly", 0); input.setLive(true); },
  };
  for (const [how, end] of Object.entries(ends)) {
    const { g, input, run } = setup();
    input.pad("ly", -1);
    assert.deepEqual(run(60), [], how);
    assert.ok(g.world.plunger.pull > 0.9, how);
    end(input);
    const launched = run(60).length > 0;
    assert.equal(launched, how === "let go", how);
    assert.equal(g.world.plunger.pull, 0, how);
  }
});

test("held input lasts through a pause; presses made while paused do not count", () => {
  const { input } = setup();
  input.pad("lb", 1);
  input.key("right", true);
  input.setLive(false);
  assert.equal(input.pad("a", 1), null);
  input.key("plunger", true);
  input.setLive(true);
  assert.deepEqual(input.tick(1 / 120), { left: true, right: true, pull: 0 });
  input.pad("lb", 0);
  input.key("right", false);
  assert.deepEqual(input.tick(1 / 120), { left: false, right: false, pull: 0 });
});

test("controller buttons bind like keys: taken from other actions, unknown names refused", () => {
  const s = settings.defaults();
  settings.bind(s, "plunger", "lb", "pads");
  assert.deepEqual(s.pads.left, ["lt"]);
  assert.deepEqual(s.pads.plunger, ["a", "lb"]);
  settings.bind(s, "plunger", "x", "pads");
  assert.deepEqual(s.pads.plunger, ["lb", "x"]);
  settings.unbind(s, "full", "x", "pads");
  settings.unbind(s, "plunger", "lb", "pads");
  settings.unbind(s, "plunger", "x", "pads");
  assert.deepEqual(s.pads.plunger, [], "buttons may all go: the keys remain");
  const read = settings.parse(JSON.stringify({ pads: { left: ["x", "x"], right: ["ly"], pause: "start", menu: [] } }));
  assert.deepEqual(read.pads, { ...settings.PADS, left: ["x"], menu: [], nudgeLeft: ["rsl"] },
                   "a button the stored bindings give an action is not also another's by default");
});
