"use strict";
// The page itself: the start menu and its table library, options, the game screen and its loop,
// and the `KR` functions the native side calls.
(function (TW) {
  const $ = id => document.getElementById(id);
  const TICK = TW.physics.TICK;
  const ACTION_NAMES = { left: "Left flipper", right: "Right flipper", plunger: "Plunger", nudgeLeft: "Nudge left",
                         nudgeRight: "Nudge right", nudgeUp: "Nudge up", pause: "Pause", menu: "Pause menu", full: "Full screen" };

  const state = {
    settings: TW.settings.defaults(),
    shipped: [],      // tables that come with the game: { name, json, table?, error? }
    library: [],      // tables in the library folder: { file, json, table?, error? }
    screen: "menu",   // "menu", "options" or "game"
    game: null,
    entry: null,      // the table entry being played
    paused: false,
    prev: null,       // ball and flipper angles one tick back, for smooth drawing
    acc: 0,
    last: 0,         // time of the last frame while moving; 0 after a still one
    frame: 0,        // the frame asked for, if any
    capture: null,    // the action whose key or button is being chosen
    input: "keys",    // what the player used last: "keys" or "pad"
    dialog: null,     // resolves the open question
    problemClosed: null,  // resolves when the shown table problem is closed
    initials: null,   // the initials being entered: { letters, at, done }
    rumbled: 0,
    saveFailed: false,
  };
  const input = new TW.Input(), sound = new TW.Sound(), renderer = new TW.Renderer($("table"));

  // ---- small pieces of screen ------------------------------------------------------------------

  // Notices wait their turn, so one never hides another.
  const notices = [];
  let bannerTimer = 0;
  function notice(text) {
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

  function banner(text, seconds = 1.6) {
    const b = $("banner");
    b.textContent = text;
    b.classList.add("on");
    clearTimeout(bannerTimer);
    bannerTimer = setTimeout(() => b.classList.remove("on"), seconds * 1000);
  }

  function button(label, onClick, cls = "") {
    const b = document.createElement("button");
    b.textContent = label;
    if (cls) b.className = cls;
    b.addEventListener("click", onClick);
    return b;
  }

  function ask(text, yes = "OK") {
    if (state.dialog) state.dialog(false);
    $("dialog-text").textContent = text;
    $("dialog-yes").textContent = yes;
    $("dialog").hidden = false;
    $("dialog-no").focus();
    return new Promise(resolve => {
      state.dialog = answer => {
        state.dialog = null;
        $("dialog").hidden = true;
        resolve(answer);
      };
    });
  }

  const openPanel = () => ["dialog", "problem", "over", "paused"].map($).find(p => !p.hidden) ?? null;

  function focusFirst(root) {
    root.querySelector("button:not([disabled]), input")?.focus();
  }

  // Arrow keys and the directional pad walk through the buttons of what is in front.
  function moveFocus(step) {
    const root = openPanel() ?? (state.screen === "game" ? $("hud") : $(state.screen));
    const items = [...root.querySelectorAll("button, input")].filter(el => !el.disabled && el.offsetParent !== null);
    if (!items.length) return;
    const at = items.indexOf(document.activeElement);
    items[at < 0 ? 0 : (at + step + items.length) % items.length].focus();
  }

  function show(screen) {
    state.screen = screen;
    $("menu").hidden = screen !== "menu";
    $("options").hidden = screen !== "options";
    $("hud").hidden = screen !== "game";
    $("table").hidden = screen !== "game" && screen !== "menu";
    $("paused").hidden = $("over").hidden = true;
    if (screen !== "game") $("banner").classList.remove("on");
    if (screen === "menu") { renderMenu(); stir(); }
    if (screen === "options") renderOptions();
    if (screen !== "game") focusFirst($(screen));
    updatePlaying();
  }

  function updatePlaying() {
    const g = state.game;
    TW.native.playing(state.screen === "game" && !!g && !g.over && !state.paused);
    input.setLive(inPlay());
  }

  // ---- settings ------------------------------------------------------------------------------

  async function saveSettings() {
    try {
      await TW.native.setSettings(JSON.stringify(state.settings));
    } catch (e) {
      if (!state.saveFailed) notice(`Settings could not be saved (${e.message}).`);
      state.saveFailed = true;
    }
  }

  const keysText = action => state.settings.keys[action].map(TW.keys.keyLabel).join(" or ") || "none";
  const padText = action => state.settings.pads[action].map(TW.keys.padLabel).join(" or ");
  // Hints name the controller's buttons while the controller was used last, else the keys.
  const hintText = action => {
    if (state.input !== "pad") return keysText(action);
    const pad = padText(action);
    return action === "plunger" ? (pad ? `${pad} or the left stick pulled down` : "the left stick pulled down") : pad || "none";
  };
  const scoreList = e => TW.settings.scores(state.settings, e.key, e.table.name);
  const bestOf = e => TW.settings.best(state.settings, e.key, e.table.name);

  // Redraws the options; the Change button of the action named keeps the focus.
  function renderOptions(focus) {
    $("volume").value = state.settings.volume;
    $("rumble").checked = state.settings.rumble;
    const box = $("bindings");
    box.replaceChildren();
    for (const action of TW.settings.ACTIONS) {
      const name = document.createElement("span");
      name.textContent = ACTION_NAMES[action];
      const keys = document.createElement("span");
      keys.className = "keys";
      if (state.capture === action) keys.textContent = "press a key or a controller button… (Escape or B leaves them)";
      else {
        const own = state.settings.keys[action];
        keys.append(...own.map(code => {
          const b = button(`${TW.keys.keyLabel(code)} ✕`, () => {
            TW.settings.unbind(state.settings, action, code);
            saveSettings();
            renderOptions(action);
          }, "key");
          b.title = own.length > 1 ? "Remove this key" : "The only key: add another first";
          b.disabled = own.length < 2;
          return b;
        }), ...state.settings.pads[action].map(name => button(`${TW.keys.padLabel(name)} ✕`, () => {
          TW.settings.unbind(state.settings, action, name, "pads");
          saveSettings();
          renderOptions(action);
        }, "key")));
      }
      const add = button("Add key or button", () => { state.capture = action; renderOptions(action); });
      box.append(name, keys, add);
      if (focus === action) add.focus();
    }
  }

  // ---- the library ---------------------------------------------------------------------------

  function entry(fields, json) {
    const { table, error } = TW.schema.load(json);
    return { ...fields, json, table, error, key: table ? TW.schema.key(table) : null };
  }

  async function refreshLibrary() {
    state.library = (await TW.native.list()).map(e => entry({ file: e.file }, e.json));
  }

  function card(e, builtIn) {
    const c = document.createElement("article");
    c.className = "card" + (e.error ? " broken" : "");
    const title = document.createElement("h3");
    title.textContent = e.table?.name ?? e.file;
    const kind = document.createElement("div");
    kind.className = "kind";
    kind.textContent = builtIn ? "Comes with the game" : e.file;
    const desc = document.createElement("div");
    desc.className = "desc";
    desc.textContent = e.error ? `Broken: ${e.error}` : e.table.description;
    const best = document.createElement("div");
    best.className = "label";
    const top = e.table ? bestOf(e) : 0;
    best.textContent = top ? `Best ${top.toLocaleString("en")}` : "";
    const row = document.createElement("nav");
    row.className = "row";
    if (!e.error) row.append(button("Play", () => play(e), "primary"));
    if (builtIn) row.append(button("Save to library", () => saveToLibrary(e)));
    else row.append(button("Remove", () => removeFromLibrary(e), "danger"));
    c.append(title, kind, desc, best, row);
    return c;
  }

  function renderMenu() {
    const box = $("tables");
    box.replaceChildren(...state.shipped.map(e => card(e, true)), ...state.library.map(e => card(e, false)));
    menuHint();
  }

  function menuHint() {
    const k = state.settings.keys, p = state.settings.pads, pad = state.input === "pad";
    const first = action => (pad ? TW.keys.padLabel(p[action][0] ?? "") : TW.keys.keyLabel(k[action][0] ?? ""));
    const full = !pad || p.full.length ? ` · ${first("full")} full screen` : "";
    $("menu").querySelector(".hint").textContent =
      `Flippers: ${hintText("left")} and ${hintText("right")} · Plunger: hold ${hintText("plunger")} · ` +
      `Nudge: ${["nudgeLeft", "nudgeRight", "nudgeUp"].map(first).join(" ")} · ` +
      `${first("pause")} or ${first("menu")} pause${full}`;
  }

  // Notes what the player used last, so that the hints name it.
  function used(kind) {
    if (state.input === kind) return;
    state.input = kind;
    if (state.screen === "menu") menuHint();
  }

  async function saveToLibrary(e) {
    const name = e.table.name;
    let reply = await TW.native.save(name, e.json);
    if (reply.exists) {
      if (!await ask(`"${name}" is already in your library. Replace it?`, "Replace")) return;
      reply = await TW.native.save(name, e.json, true);
    }
    if (reply.file) {
      notice(`Saved as ${reply.file}.`);
      await refreshLibrary();
      if (state.screen === "menu") renderMenu();
    } else {
      notice(typeof reply.error === "string" ? reply.error : "The table could not be saved.");
    }
  }

  async function removeFromLibrary(e) {
    if (!await ask(`Remove "${e.file}" from your library?`, "Remove")) return;
    try {
      await TW.native.remove(e.file);
      notice(`Removed ${e.file}.`);
    } catch (err) {
      notice(`${e.file} could not be removed (${err.message}).`);
    }
    await refreshLibrary();
    if (state.screen === "menu") renderMenu();
  }

  // ---- playing -------------------------------------------------------------------------------

  function problem(e) {
    $("problem-what").textContent = e.file ? `The file "${e.file}" is not a table this game can read.` :
                                             `"${e.name}" is not a table this game can read.`;
    $("problem-detail").textContent = e.error;
    $("problem").hidden = false;
    focusFirst($("problem"));
    return new Promise(resolve => { state.problemClosed = resolve; });
  }

  function closeProblem() {
    $("problem").hidden = true;
    state.problemClosed?.();
    state.problemClosed = null;
  }

  function play(e) {
    if (state.dialog) state.dialog(false);
    if (e.error) {
      if (state.screen !== "menu") show("menu");
      return problem(e);
    }
    state.entry = e;
    state.game = new TW.Game(e.table);
    state.paused = false;
    state.prev = null;
    state.acc = 0;
    state.initials = null;
    input.release();
    sound.ready();
    show("game");
    wake();
    document.activeElement?.blur();
    $("hud-table").textContent = e.table.name;
    banner(`${e.table.name}\nBall 1`);
  }

  function toMenu() {
    state.game = null;
    state.paused = false;
    input.release();
    show("menu");
  }

  const inPlay = () => state.screen === "game" && !!state.game && !state.game.over && !state.paused && !state.initials;

  // Stops the game where it stands; only the player resumes it.
  function pause() {
    if (!inPlay()) return;
    state.paused = true;
    $("paused").hidden = false;
    focusFirst($("paused"));
    updatePlaying();
    wake();
  }

  function resume() {
    if (!state.paused || state.dialog) return;
    state.paused = false;
    $("paused").hidden = true;
    document.activeElement?.blur();
    updatePlaying();
    wake();
  }

  const togglePause = () => (state.paused ? resume() : pause());

  // A game left before its end keeps its score once a ball has been played out.
  const counts = g => !g.over && g.score > 0 && (g.ball > 1 || g.state !== "play");

  // Leaves the paused game for `next` after asking; a score worth keeping is offered first.
  async function leave(question, yes, next) {
    if (!await ask(question, yes)) { focusFirst($("paused")); return; }
    const g = state.game, e = state.entry;
    $("paused").hidden = true;
    if (g && counts(g) && TW.settings.place(state.settings, e.key, e.table.name, g.score) >= 0) {
      g.state = "over";
      await scoreboard(g, "Game ended");
    }
    next();
  }

  // Shows the score of a game that is over; initials are asked when it makes the list.
  async function scoreboard(g, title) {
    const e = state.entry, name = e.table.name;
    $("over").querySelector("h2").textContent = title;
    $("over-score").textContent = g.score.toLocaleString("en");
    const at = TW.settings.place(state.settings, e.key, name, g.score);
    $("over-note").textContent = at === 0 ? "A new high score!" : at > 0 ? `Number ${at + 1} on this table.` : "";
    listScores(e, -1);
    $("over").hidden = false;
    updatePlaying();
    if (at < 0) { focusFirst($("over")); return; }
    const initials = await askInitials();
    const date = new Date().toISOString().slice(0, 10);
    const place = TW.settings.record(state.settings, e.key, name, g.score, date, initials);
    state.settings.initials = initials;
    saveSettings();
    listScores(e, place);
    focusFirst($("over"));
  }

  function listScores(e, place) {
    $("over-scores").replaceChildren(...scoreList(e).map((s, i) => {
      const li = document.createElement("li");
      li.textContent = `${(s.initials ?? "---").padEnd(3)} ${s.score.toLocaleString("en").padStart(11)}  ${s.date}`;
      if (i === place) li.className = "new";
      return li;
    }));
  }

  // ---- initials ------------------------------------------------------------------------------

  const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

  function askInitials() {
    const last = state.settings.initials.padEnd(3, "A");
    state.initials = { letters: [...last], at: 0 };
    $("initials").hidden = false;
    $("over").querySelectorAll("button").forEach(b => { b.hidden = true; });
    document.activeElement?.blur();
    drawInitials();
    return new Promise(resolve => { state.initials.done = resolve; });
  }

  function drawInitials() {
    const q = state.initials;
    [...$("initials-slots").children].forEach((el, i) => {
      el.textContent = q.letters[i];
      el.className = i === q.at ? "at" : "";
    });
  }

  // One step of entering initials: a typed letter, or "up", "down", "left", "right", "back", "enter".
  function initials(what) {
    const q = state.initials;
    if (what === "enter") {
      state.initials = null;
      $("initials").hidden = true;
      $("over").querySelectorAll("button").forEach(b => { b.hidden = false; });
      q.done(q.letters.join(""));
      return;
    }
    const turn = step => { q.letters[q.at] = LETTERS[(LETTERS.indexOf(q.letters[q.at]) + step + LETTERS.length) % LETTERS.length]; };
    if (what === "up") turn(1);
    else if (what === "down") turn(-1);
    else if (what === "left" || what === "back") q.at = Math.max(0, q.at - 1);
    else if (what === "right") q.at = Math.min(2, q.at + 1);
    else if (what.length === 1 && LETTERS.includes(what)) {
      q.letters[q.at] = what;
      q.at = Math.min(2, q.at + 1);
    }
    drawInitials();
  }

  function gameOver() {
    scoreboard(state.game, "Game over");
  }

  function rumble(left, right, ms) {
    if (!state.settings.rumble || performance.now() - state.rumbled < 40) return;
    state.rumbled = performance.now();
    TW.native.rumble(left, right, ms);
  }

  function happened(e) {
    const g = state.game, t = g.table;
    sound.play(e);
    switch (e.type) {
      case "bumper":
        renderer.flash("bumper", e.index);
        rumble(0.25 + 0.6 * e.force, 0.25 + 0.6 * e.force, 70);
        break;
      case "sling": {
        renderer.flash("sling", e.index);
        const left = t.slings[e.index].points[0][0] < t.size[0] / 2, f = 0.2 + 0.6 * e.force;
        rumble(left ? f : f / 3, left ? f / 3 : f, 60);
        break;
      }
      case "target": renderer.flash("target", e.index); break;
      case "lane": renderer.flash("lane", e.index); break;
      case "saucer": renderer.flash("saucer", e.index); break;
      case "path": renderer.flash("path", e.index); break;
      case "drain": rumble(0.8, 0.8, 300); break;
      case "kickback": rumble(0.9, 0.9, 120); banner("Kickback!"); break;
      case "nudge": rumble(0.5, 0.5, 80); break;
      default: {
        const text = says(e, g);
        if (text) banner(text, e.type === "over" ? 1.6 : 2.2);
      }
    }
    if (e.type === "ball" || e.type === "stuck" || e.type === "saved") state.prev = null;
    if (e.type === "over") gameOver();
  }

  const points = n => n.toLocaleString("en");
  // The banner's words for what the rules report.
  function says(e, g) {
    switch (e.type) {
      case "ball": return e.again ? "Shoot again" : `Ball ${e.ball}`;
      case "stuck": return "The ball was stuck: here it is again";
      case "saved": return "Ball saved";
      case "multiplier": return `Bonus multiplier ×${e.multiplier}`;
      case "bank": return `Bank complete +${points(e.points)}`;
      case "skill": return `Skill shot +${points(e.points)}`;
      case "combo": return `Combo ×${e.count}`;
      case "jackpot": return `Jackpot +${points(e.points)}`;
      case "lockLit": return "Lock is lit";
      case "lock": return e.locks < e.of ? `Ball ${e.locks} locked` : "";
      case "multiball": return `Multiball!\n${e.balls} balls`;
      case "single": return "Multiball over";
      case "extraLit": return "Extra ball is lit";
      case "extraBall": return "Extra ball!";
      case "warning": return e.count < e.of ? "Warning" : "Danger";
      case "tilt": return "TILT";
      case "mode": return `${e.name}!`;
      case "modeDone": return `${e.name} complete\n+${points(e.points)}`;
      case "modeOver": return `${e.name} is over`;
      case "kickbackLit": return "Kickback lit";
      case "outlane": return e.kickback ? "" : "Outlane";
      case "bonus": return g.ball < g.table.balls || g.extra ? "Ball lost" : "Last ball lost";
      case "bonusDone": return e.points ? `Bonus +${points(e.points)}` : "";
    }
    return "";
  }

  // Text of the screen changed only when it differs, so a frame lays out nothing that stayed.
  function put(id, text) {
    const el = $(id);
    if (el.textContent !== text) el.textContent = text;
  }

  function updateHud() {
    const g = state.game;
    put("score", g.score.toLocaleString("en"));
    put("hud-ball", `Ball ${g.ball} of ${g.table.balls}`);
    put("hud-multiplier", g.multiplier > 1 ? `Bonus ×${g.multiplier}` : "");
    put("hud-prompt", state.paused ? "" : g.prompt());
    const c = g.counting;
    if (c && c.bonus) banner(`Bonus ${points(Math.round(c.shown))}${c.multiplier > 1 ? ` ×${c.multiplier}` : ""}`, 1);
    const best = bestOf(state.entry);
    put("hud-best", best ? `Best ${best.toLocaleString("en")}` : "");
    const p = g.world.plunger;
    const waiting = g.world.balls.some(b => b.live && Math.abs(b.x - p.x) < p.width && b.y > p.top - 3 * g.world.r);
    put("hud-hint", state.paused || g.over ? "" : waiting ? `Hold ${hintText("plunger")} to pull the plunger, let go to launch.` :
      `Flippers: ${hintText("left")} and ${hintText("right")}.`);
    put("pause-button", state.paused ? "Resume" : "Pause");
    if ($("pause-button").hidden !== g.over) $("pause-button").hidden = g.over;
  }

  // Frames are asked for only while something moves; anything that changes a still picture
  // (pausing, the end of a game, a new size) asks for one more frame to draw it.
  function moving() {
    const g = state.game;
    return state.screen === "game" && !!g && !g.over && !state.paused && !document.hidden;
  }

  function wake() {
    if (!state.frame && state.screen === "game" && state.game && !document.hidden)
      state.frame = requestAnimationFrame(frame);
  }

  function frame(now) {
    state.frame = 0;
    const dt = Math.min(0.25, Math.max(0, (now - (state.last || now)) / 1000));
    const g = state.game;
    state.last = moving() ? now : 0;
    if (!g || state.screen !== "game") return;
    try {
      advance(g, dt);
      if (state.game !== g) return;
      renderer.draw(g, state.prev, state.paused ? 1 : state.acc / TICK, dt, $("hud").getBoundingClientRect().right);
      updateHud();
    } catch (e) {
      // A fault of the game itself ends this game rather than freezing it.
      toMenu();
      notice(`The game stopped (${e.message}).`);
      return;
    }
    if (moving()) wake();
  }

  // Runs the ticks that the time since the last frame calls for.
  function advance(g, dt) {
    if (state.paused) return;
    state.acc += dt;
    while (state.acc >= TICK) {
      const w = g.world;
      state.prev = { balls: w.balls.map(b => ({ b, x: b.x, y: b.y })), angles: w.flippers.map(f => f.angle) };
      for (const e of g.tick(input.tick(TICK))) happened(e);
      state.acc -= TICK;
      if (state.game !== g) return;
    }
  }

  // ---- attract mode --------------------------------------------------------------------------

  // After a quiet spell on the start menu a demo game plays behind it, as on an arcade cabinet;
  // any key, pointer move or controller input stops it, and it rests after a while or while the
  // window is in the background, so an idle menu costs nothing.
  const ATTRACT_WAIT = 10;     // seconds without input before the demo starts
  const ATTRACT_LENGTH = 120;  // seconds the demo plays before it rests
  const DEMO_LENGTH = 40;      // seconds of one table before the next
  const DEMO_RATE = 30;        // frames a second the demo is drawn at: behind the menu it looks as smooth, at half the cost
  const attract = { demo: null, at: -1, frame: 0, timer: 0, last: 0, acc: 0, shown: 0, words: 0, line: 0, prev: null };

  const attracting = () => state.screen === "menu" && !document.hidden && attract.shown < ATTRACT_LENGTH;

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
    const tables = [...state.shipped, ...state.library].filter(e => e.table);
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
      renderer.draw(g, attract.prev, attract.acc / TICK, dt, 0);
    }
    if ((attract.words -= dt) <= 0) { attract.words = 3.5; sayAttract(); }
    attract.frame = requestAnimationFrame(attractFrame);
  }

  // The line under the title: what is playing, how to start, and the best scores of each table.
  function sayAttract() {
    const lines = ["Pick a table and play."];
    if (attract.demo) lines.push(`Demo: ${attract.demo.game.table.name}`);
    for (const e of [...state.shipped, ...state.library].filter(x => x.table)) {
      const top = scoreList(e)[0];
      if (top) lines.push(`${e.table.name} high score: ${top.initials ?? "---"} ${points(top.score)}`);
    }
    attract.line = (attract.line + 1) % lines.length;
    $("menu").querySelector(".tagline").textContent = lines[attract.line];
  }

  // ---- keys and controllers ------------------------------------------------------------------

  const FLIPPING = ["left", "right", "plunger"];

  function keyDown(e) {
    stir();
    const code = TW.keys.keyCode(e);
    used("keys");
    if (state.capture) {
      e.preventDefault();
      const action = state.capture;
      if (code !== "Escape") { TW.settings.bind(state.settings, action, code); saveSettings(); }
      state.capture = null;
      renderOptions(action);
      return;
    }
    if (state.dialog) {
      if (code === "Escape") state.dialog(false);
      else if (code.startsWith("Arrow")) moveFocus(code === "ArrowUp" || code === "ArrowLeft" ? -1 : 1);
      return;
    }
    if (state.initials) {
      e.preventDefault();
      const named = { ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right", Backspace: "back",
                      Enter: "enter", NumpadEnter: "enter" }[code];
      initials(named ?? (e.key?.length === 1 ? e.key.toUpperCase() : ""));
      return;
    }
    const action = input.action(code, state.settings.keys);
    if (action === "full") { e.preventDefault(); if (!e.repeat) TW.native.full(); return; }
    if (inPlay() && action) {
      e.preventDefault();
      if (e.repeat) return;
      if (FLIPPING.includes(action)) input.key(action, true);
      else if (action.startsWith("nudge")) state.game.nudge(action.slice(5).toLowerCase());
      else if (action === "pause" || action === "menu") pause();
      return;
    }
    const slider = document.activeElement?.type === "range" && (code === "ArrowLeft" || code === "ArrowRight");
    if (code.startsWith("Arrow") && !slider) { e.preventDefault(); moveFocus(code === "ArrowUp" || code === "ArrowLeft" ? -1 : 1); return; }
    if (action === "pause" && state.paused) { e.preventDefault(); resume(); return; }
    if (action === "menu") { e.preventDefault(); back(); }
  }

  function keyUp(e) {
    const action = input.action(TW.keys.keyCode(e), state.settings.keys);
    if (FLIPPING.includes(action)) input.key(action, false);
  }

  // Escape, or the controller's back button: one step back; in a game, the pause panel and out of it.
  function back() {
    if (!$("problem").hidden) { closeProblem(); focusFirst($("menu")); return; }
    if (state.screen === "options") { show("menu"); return; }
    if (state.screen !== "game") return;
    if (state.paused) resume();
    else if (state.game?.over) toMenu();
    else pause();
  }

  const NAV = new Set();  // controller buttons held while in the menus
  function pad(name, value) {
    showPad(true);
    stir();
    input.bindings = state.settings.pads;
    const pressed = input.pad(name, value);
    const down = value > 0.5, fresh = down && !NAV.has(name);
    if (down) NAV.add(name); else NAV.delete(name);
    if (fresh || Math.abs(value) > 0.5) used("pad");
    if (state.capture) {
      if (fresh) capturePad(name);
      return;
    }
    if (inPlay() && !state.dialog) {
      if (pressed === "pause" || pressed === "menu") pause();
      else if (pressed?.startsWith("nudge")) state.game.nudge(pressed.slice(5).toLowerCase());
      return;
    }
    if (!fresh) return;
    if (state.initials) {
      const named = { up: "up", down: "down", dleft: "left", dright: "right", a: "enter", start: "enter", b: "back" }[name];
      if (named) initials(named);
      return;
    }
    const slider = document.activeElement?.type === "range" ? document.activeElement : null;
    switch (name) {
      case "dleft": case "dright":
        if (slider) step(slider, name === "dright" ? 1 : -1); else moveFocus(name === "dright" ? 1 : -1);
        break;
      case "up": moveFocus(-1); break;
      case "down": moveFocus(1); break;
      case "a": document.activeElement?.click?.(); break;
      case "b": if (state.dialog) state.dialog(false); else back(); break;
      case "back": if (state.dialog) state.dialog(false); else back(); break;
      case "start": if (state.paused) resume(); break;
    }
  }

  // B or Back leaves the bindings as they are; any other button joins the action's.
  function capturePad(name) {
    const action = state.capture;
    const cancel = name === "b" || name === "back";
    if (!cancel && !TW.settings.PAD_BUTTONS.includes(name)) return;
    if (!cancel) { TW.settings.bind(state.settings, action, name, "pads"); saveSettings(); }
    state.capture = null;
    renderOptions(action);
  }

  // Moves a slider one step as its arrow keys do, telling its listeners.
  function step(slider, by) {
    const before = slider.value;
    if (by > 0) slider.stepUp(); else slider.stepDown();
    if (slider.value === before) return;
    slider.dispatchEvent(new Event("input", { bubbles: true }));
    slider.dispatchEvent(new Event("change", { bubbles: true }));
  }

  function showPad(on) { $("padmark").hidden = !on; }

  // ---- wiring --------------------------------------------------------------------------------

  function wire() {
    addEventListener("keydown", keyDown);
    addEventListener("keyup", keyUp);
    // Focus gone, window hidden or minimised: the game waits for the player.
    addEventListener("blur", () => { input.release(); pause(); rest(); });
    addEventListener("focus", stir);
    document.addEventListener("visibilitychange", () => { if (document.hidden) { pause(); rest(); } else stir(); state.last = 0; wake(); });
    addEventListener("pointermove", stir);
    addEventListener("resize", wake);
    $("options-open").addEventListener("click", () => show("options"));
    $("options-close").addEventListener("click", () => show("menu"));
    $("reveal").addEventListener("click", () =>
      TW.native.reveal().catch(e => notice(`The tables folder can't be shown (${e.message}).`)));
    $("full-menu").addEventListener("click", () => TW.native.full());
    $("full-game").addEventListener("click", e => { e.currentTarget.blur(); TW.native.full(); });
    $("quit").addEventListener("click", async () => {
      if (!await TW.native.quit()) notice("Quitting is not available here.");
    });
    $("pause-button").addEventListener("click", e => { e.currentTarget.blur(); togglePause(); });
    $("resume").addEventListener("click", resume);
    $("restart").addEventListener("click", () =>
      leave("Restart this game from the first ball?", "Restart", () => play(state.entry)));
    $("to-menu").addEventListener("click", () => leave("Leave this game for the menu?", "Leave", toMenu));
    $("again").addEventListener("click", () => play(state.entry));
    $("over-menu").addEventListener("click", toMenu);
    $("problem-close").addEventListener("click", () => { closeProblem(); focusFirst($("menu")); });
    $("dialog-yes").addEventListener("click", () => state.dialog?.(true));
    $("dialog-no").addEventListener("click", () => state.dialog?.(false));
    $("volume").addEventListener("input", e => { state.settings.volume = Number(e.target.value); sound.setVolume(state.settings.volume); });
    $("volume").addEventListener("change", () => { sound.play({ type: "bumper", force: 0.5 }); saveSettings(); });
    $("rumble").addEventListener("change", e => { state.settings.rumble = e.target.checked; saveSettings(); });
    $("keys-reset").addEventListener("click", () => { state.settings.keys = structuredClone(TW.settings.KEYS); state.settings.pads = structuredClone(TW.settings.PADS); saveSettings(); renderOptions(); });
  }

  async function start() {
    wire();
    state.settings = TW.settings.parse(await TW.native.getSettings());
    sound.setVolume(state.settings.volume);
    state.shipped = (TW.shipped ?? []).map(raw => entry({ name: raw.name }, JSON.stringify(raw, null, 2)));
    await refreshLibrary();
    show("menu");
  }

  const started = start().catch(e => { notice(`The game could not start properly (${e.message}).`); });

  // Opened files are handled one after another: a table that can't be played holds the next
  // one back until its message is closed, and a game in progress is left only when the player says so.
  let opening = Promise.resolve();
  function openFile(f) {
    const done = opening.then(() => openOne(f));
    opening = done.catch(() => {});
    return done;
  }

  async function openOne(f) {
    await started;
    await refreshLibrary();
    const e = state.library.find(x => x.file === f);
    if (!e) {
      if (state.screen === "menu") renderMenu();
      notice(`"${f}" is not in the tables folder.`);
      return;
    }
    const g = state.game;
    if (!e.error && state.screen === "game" && g && !g.over) {
      pause();
      const title = e.table.name;
      if (!await ask(`Leave this game to play "${title}"?`, "Play it")) { focusFirst($("paused")); return; }
      if (counts(g) && TW.settings.place(state.settings, state.entry.key, state.entry.table.name, g.score) >= 0) {
        $("paused").hidden = true;
        g.state = "over";
        await scoreboard(g, "Game ended");
      }
    }
    await play(e);
  }

  window.KR = {
    app: { ready: started },
    openFile,
    pad,
    padHere: () => showPad(true),
    // No program here could show the tables folder: the player is told where it is.
    tablesFolderUnshown: path => notice(`The tables folder can't be shown here. It is ${path}`),
    // With others still there, a pad that left only lets go of what the pads held.
    padGone: (others) => {
      input.releasePads();
      NAV.clear();
      if (others) return;
      showPad(false);
      pause();
    },
    // The settings file could not be read, so it was kept aside before these settings replaced it.
    settingsKept: file => notice(`Your earlier settings could not be read. They were kept as "${file}" beside the new ones.`),
  };
  // What self-test scripts look at: the game in progress and where the table is drawn.
  TW.app = { state, renderer };
})(globalThis.TW ||= {});
