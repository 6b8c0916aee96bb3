// A music loop for each table, played by Web Audio from a few bars of notes: bass, a pad and a
// hi-hat while a ball is in play, and in a multiball a kick, a snare and an arpeggio over them,
// a little faster and a tone higher. Notes are scheduled a fraction of a second ahead from a
// timer, so the loop keeps time however busy the page is.
const AHEAD = 0.3;    // seconds of notes scheduled ahead
const EVERY = 100;    // ms between scheduling turns
// Themes: beats a minute, the key's root (MIDI), the bars' chords (semitones of the scale's
// notes from the root) and the bass line, one step a sixteenth (a number: the chord's note).
const THEMES = [
  { bpm: 112, root: 45, chords: [[0, 3, 7], [8, 12, 15], [3, 7, 10], [10, 14, 17]],
    bass: [0, null, null, 0, null, null, 0, null, 0, null, null, 0, null, 2, null, 1] },
  { bpm: 124, root: 43, chords: [[0, 4, 7], [5, 9, 12], [9, 12, 16], [7, 11, 14]],
    bass: [0, null, 0, null, 1, null, 0, null, 0, null, 0, null, 2, null, 1, null] },
  { bpm: 100, root: 47, chords: [[0, 3, 7], [5, 8, 12], [7, 10, 14], [3, 7, 10]],
    bass: [0, null, null, null, 0, null, 1, null, 0, null, null, null, 2, null, 1, 0] },
];
const hz = midi => 440 * Math.pow(2, (midi - 69) / 12);

// The theme of a table, by its name, so each table keeps its own tune.
function themeOf(name) {
  let h = 0;
  for (const ch of String(name)) h = (h * 31 + ch.codePointAt(0)) >>> 0;
  return THEMES[h % THEMES.length];
}

class Music {
  constructor(ctx, out, noise) {
    this.ctx = ctx;
    this.out = out;
    this.noise = noise;
    this.theme = null;
    this.hot = false;    // a multiball: the loop rises
    this.timer = 0;
    this.step = 0;
    this.at = 0;         // the audio clock's time of the next step
  }

  get playing() { return !!this.timer; }

  start(theme) {
    if (this.timer && this.theme === theme) return;
    this.stop();
    this.theme = theme;
    this.step = 0;
    this.at = this.ctx.currentTime + 0.05;
    this.timer = setInterval(() => this.schedule(), EVERY);
    this.schedule();
  }

  stop() {
    clearInterval(this.timer);
    this.timer = 0;
  }

  schedule() {
    const c = this.ctx;
    // A context that was held still comes back behind: the loop picks up from now.
    if (this.at < c.currentTime) this.at = c.currentTime + 0.02;
    while (this.at < c.currentTime + AHEAD) {
      this.play(this.step, this.at);
      this.at += 60 / (this.theme.bpm * (this.hot ? 1.12 : 1)) / 4;
      this.step = (this.step + 1) % 64;
    }
  }

  play(step, t) {
    const th = this.theme, hot = this.hot, beat = step % 16, chord = th.chords[Math.floor(step / 16)];
    const root = th.root + (hot ? 2 : 0), len = 60 / th.bpm / 4;
    const b = th.bass[beat];
    if (b !== null) this.voice("triangle", hz(root + chord[b] - 12), t, len * 1.8, 0.22, 700);
    if (beat === 0) for (const n of chord) this.voice("sawtooth", hz(root + 12 + n), t, len * 15, 0.035, hot ? 2400 : 1300, 0.25);
    if (hot ? true : beat % 2 === 0) this.hat(t, beat % 4 === 2 ? 0.06 : 0.035);
    if (!hot) return;
    if (beat % 4 === 0) this.kick(t);
    if (beat % 8 === 4) this.snare(t);
    this.voice("square", hz(root + 24 + chord[step % 3] + (beat >= 8 ? 12 : 0)), t, len * 0.8, 0.03, 3000);
  }

  // One note: an oscillator through a low-pass filter, with an attack and a decay.
  voice(type, freq, t, seconds, level, cutoff, attack = 0.005) {
    const c = this.ctx, o = c.createOscillator(), f = c.createBiquadFilter(), g = c.createGain();
    o.type = type;
    o.frequency.value = freq;
    f.type = "lowpass";
    f.frequency.value = cutoff;
    g.gain.setValueAtTime(0.0001, t);
    g.gain.linearRampToValueAtTime(level, t + attack);
    g.gain.exponentialRampToValueAtTime(0.0001, t + seconds);
    o.connect(f).connect(g).connect(this.out);
    o.start(t);
    o.stop(t + seconds + 0.05);
  }

  hat(t, level) {
    const c = this.ctx, s = c.createBufferSource(), f = c.createBiquadFilter(), g = c.createGain();
    s.buffer = this.noise;
    f.type = "highpass";
    f.frequency.value = 7000;
    g.gain.setValueAtTime(level, t);
    g.gain.exponentialRampToValueAtTime(0.0001, t + 0.04);
    s.connect(f).connect(g).connect(this.out);
    s.start(t, Math.random() * 0.4);
    s.stop(t + 0.06);
  }

  kick(t) {
    const c = this.ctx, o = c.createOscillator(), g = c.createGain();
    o.frequency.setValueAtTime(130, t);
    o.frequency.exponentialRampToValueAtTime(42, t + 0.18);
    g.gain.setValueAtTime(0.35, t);
    g.gain.exponentialRampToValueAtTime(0.0001, t + 0.25);
    o.connect(g).connect(this.out);
    o.start(t);
    o.stop(t + 0.3);
  }

  snare(t) {
    const c = this.ctx, s = c.createBufferSource(), f = c.createBiquadFilter(), g = c.createGain();
    s.buffer = this.noise;
    f.type = "bandpass";
    f.frequency.value = 1900;
    f.Q.value = 0.8;
    g.gain.setValueAtTime(0.16, t);
    g.gain.exponentialRampToValueAtTime(0.0001, t + 0.14);
    s.connect(f).connect(g).connect(this.out);
    s.start(t, Math.random() * 0.3);
    s.stop(t + 0.16);
  }
}

export { Music };
Music.themeOf = themeOf;
