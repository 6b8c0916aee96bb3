// The game's sound, made on the spot with Web Audio (no sample files): an effect of its own for
// each thing that happens on the table, and the table's music loop (music.js). Effects and music
// have volumes of their own and meet in a limiter, a compressor and then a soft ceiling below
// full scale, so that a multiball's crowd of sounds never clips. The audio context is made at
// the player's first input, is held still while the game is paused or hidden, and rests after
// a quiet spell.
import { Music } from "./music.js";
import { byName } from "./parts/index.js";

const REST = 3000;     // ms of quiet after which the context is suspended, so it stops rendering silence
const MUSIC = 0.7;     // the music's share of its volume setting, under the effects
const CEILING = 0.6;   // where the soft ceiling starts bending; it never reaches 0.9

// A curve that passes what is below CEILING untouched and bends what is above it towards 0.885.
function ceiling() {
  const n = 2048, curve = new Float32Array(n), room = 0.35;
  for (let i = 0; i < n; i++) {
    const x = (i / (n - 1)) * 2 - 1, a = Math.abs(x);
    curve[i] = Math.sign(x) * (a <= CEILING ? a : CEILING + room * Math.tanh((a - CEILING) / room));
  }
  return curve;
}

class Sound {
  constructor() {
    this.ctx = null;
    this.fx = null;
    this.tune = null;
    this.volume = 0.7;     // the effects' volume
    this.musicVolume = 0.5;
    this.noise = null;
    this.music = null;
    this.resting = 0;
    this.mode = "rest";
  }

  // The audio context starts on first use, so a page without audio still plays.
  ready() {
    if (this.ctx) {
      if (this.ctx.state === "suspended" && this.mode !== "hush") this.ctx.resume().catch(() => {});
      this.rest();
      return true;
    }
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return false;
    const c = (this.ctx = new Ctx());
    const limit = c.createDynamicsCompressor(), soft = c.createWaveShaper();
    limit.threshold.value = -12;
    limit.knee.value = 6;
    limit.ratio.value = 12;
    limit.attack.value = 0.003;
    limit.release.value = 0.2;
    soft.curve = ceiling();
    limit.connect(soft).connect(c.destination);
    this.fx = c.createGain();
    this.tune = c.createGain();
    this.fx.connect(limit);
    this.tune.connect(limit);
    this.setVolume(this.volume);
    this.setMusic(this.musicVolume);
    const length = c.sampleRate * 0.5;
    this.noise = c.createBuffer(1, length, c.sampleRate);
    const data = this.noise.getChannelData(0);
    let seed = 1;
    for (let i = 0; i < length; i++) data[i] = ((seed = (seed * 16807) % 2147483647) / 1073741823.5) - 1;
    this.music = new Music(c, this.tune, this.noise);
    this.rest();
    return true;
  }

  // Suspends the context after a quiet spell; never while the music plays.
  rest() {
    clearTimeout(this.resting);
    if (this.music?.playing) return;
    this.resting = setTimeout(() => this.ctx.suspend().catch(() => {}), REST);
  }

  setVolume(v) {
    this.volume = v;
    if (this.fx) this.fx.gain.value = v;
  }

  setMusic(v) {
    this.musicVolume = v;
    if (this.tune) this.tune.gain.value = v * MUSIC;
  }

  // Follows the game: "play" (a game in play: its table's music, rising in a multiball),
  // "hush" (paused or hidden: silent at once) or "rest" (no game in play: the last sounds ring out).
  follow(game, mode) {
    this.mode = mode;
    if (!this.ctx) return;
    if (mode === "play" && game) {
      this.music.hot = !!game.multiball;
      if (!this.music.playing || this.music.theme !== Music.themeOf(game.table.name)) {
        this.ready();
        this.music.start(Music.themeOf(game.table.name));
      }
      if (this.ctx.state === "suspended") this.ctx.resume().catch(() => {});
      clearTimeout(this.resting);
      return;
    }
    if (this.music.playing) this.music.stop();
    if (mode === "hush") { clearTimeout(this.resting); this.ctx.suspend().catch(() => {}); } else this.rest();
  }

  // A note of `type` gliding from one pitch to another, its level falling away.
  tone(type, from, to, seconds, level, delay = 0) {
    const c = this.ctx, t = c.currentTime + delay, o = c.createOscillator(), g = c.createGain();
    o.type = type;
    o.frequency.setValueAtTime(from, t);
    o.frequency.exponentialRampToValueAtTime(to, t + seconds);
    g.gain.setValueAtTime(level, t);
    g.gain.exponentialRampToValueAtTime(0.001, t + seconds);
    o.connect(g).connect(this.fx);
    o.start(t);
    o.stop(t + seconds + 0.02);
  }

  // Noise through a filter ("bandpass", "highpass" or "lowpass"), falling away.
  hiss(freq, q, seconds, level, delay = 0, kind = "bandpass") {
    const c = this.ctx, t = c.currentTime + delay, s = c.createBufferSource(), f = c.createBiquadFilter(), g = c.createGain();
    s.buffer = this.noise;
    f.type = kind;
    f.frequency.value = freq;
    f.Q.value = q;
    g.gain.setValueAtTime(level, t);
    g.gain.exponentialRampToValueAtTime(0.001, t + seconds);
    s.connect(f).connect(g).connect(this.fx);
    s.loop = true;
    s.start(t);
    s.stop(t + seconds + 0.02);
  }

  notes(freqs, step, level, type = "triangle", hold = 1.6) {
    freqs.forEach((f, i) => this.tone(type, f, f * 0.995, step * hold, level, i * step));
  }

  // Plays the sound for a game event; force runs from 0 to 1.
  play(e, game) {
    if (this.volume <= 0 || !this.ready()) return;
    const force = e.force ?? 0.5, part = byName[e.type];
    if (part?.sound) { part.sound(this, e, game?.table, force); return; }
    switch (e.type) {
      case "flip": this.hiss(1800, 1.2, 0.05, 0.5); this.tone("square", 140, 70, 0.05, 0.12); break;
      case "launch": this.hiss(400, 0.7, 0.35, 0.2 + 0.5 * force); break;
      case "drain": this.tone("sawtooth", 330, 55, 0.9, 0.3); break;
      case "saved": this.tone("square", 660, 1320, 0.12, 0.12); this.tone("square", 1320, 660, 0.12, 0.12, 0.13); this.tone("square", 660, 1320, 0.2, 0.12, 0.26); break;
      case "skill": this.notes([523, 659, 784, 1046, 1318], 0.05, 0.22, "square", 1.2); break;
      case "combo": { const f = 880 * Math.pow(2, Math.min(6, e.count ?? 2) / 12); this.notes([f, f * 1.5], 0.07, 0.22, "sine", 2); break; }
      case "lock": this.hiss(200, 1, 0.2, 0.6, 0, "lowpass"); this.notes([392, 587, 784], 0.12, 0.22, "triangle", 2); break;
      case "multiball":
        this.tone("sine", 110, 40, 0.5, 0.5);
        this.notes([392, 523, 659, 784, 1046, 1318], 0.1, 0.16, "sawtooth", 1.8);
        break;
      case "jackpot":
        for (const f of [523, 659, 784, 1046]) this.tone("sawtooth", f, f * 0.99, 0.7, 0.1);
        this.hiss(6000, 0.5, 1.2, 0.35, 0, "highpass");
        this.notes([2093, 2637, 3136, 4186], 0.06, 0.07, "square", 1.4);
        break;
      case "extraBall": this.notes([392, 523, 659, 784, 1046], 0.13, 0.2, "sine", 3); break;
      case "warning": this.tone("square", 180, 170, 0.18, 0.2); this.tone("square", 180, 170, 0.18, 0.2, 0.25); break;
      case "tilt": this.tone("sawtooth", 110, 55, 1.2, 0.35); this.hiss(150, 0.7, 0.8, 0.5, 0, "lowpass"); break;
      case "mode": this.tone("sine", 300, 1200, 0.6, 0.25); this.tone("sawtooth", 600, 590, 0.35, 0.12, 0.6); break;
      case "wizard": this.tone("sine", 200, 1600, 1, 0.25); this.notes([523, 659, 784, 1046, 1318, 1568], 0.1, 0.15, "sawtooth", 2); break;
      case "wizardDone": this.play({ type: "jackpot" }, game); this.notes([1046, 1318, 1568, 2093], 0.15, 0.15, "square", 2); break;
      case "modeDone": this.notes([784, 988, 1175, 1568], 0.09, 0.2, "square", 1.5); break;
      case "modeOver": this.notes([659, 523, 392], 0.16, 0.22, "triangle", 1.4); break;
      case "over": this.notes([523, 392, 330, 262], 0.18, 0.3); break;
      case "highScore": this.notes([523, 659, 784, 1046, 784, 1046, 1318, 1568], 0.1, 0.16, "square", 1.3); break;
      case "bank": this.notes([660, 880, 1100], 0.08, 0.25); break;
      case "multiplier": this.notes([523, 659, 784, 1046], 0.07, 0.25); break;
      case "ball": this.notes([440, 660], 0.1, 0.2); break;
      case "extraLit": case "lockLit": case "kickbackLit": this.notes([1046, 1318], 0.06, 0.15, "sine"); break;
    }
  }
}

export { Sound };
