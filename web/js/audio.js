"use strict";
// Sounds made on the spot with Web Audio: short tones and filtered noise, no sample files.
(function (TW) {
  const REST = 3000;  // ms of quiet after which the context is suspended, so it stops rendering silence

  class Sound {
    constructor() {
      this.ctx = null;
      this.master = null;
      this.volume = 0.7;
      this.noise = null;
      this.resting = 0;
    }

    // The audio context starts on first use, so a page without audio still plays, and rests
    // after a quiet spell.
    ready() {
      if (this.ctx) {
        if (this.ctx.state === "suspended") this.ctx.resume().catch(() => {});
        this.rest();
        return true;
      }
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return false;
      this.ctx = new Ctx();
      this.master = this.ctx.createGain();
      this.master.gain.value = this.volume;
      this.master.connect(this.ctx.destination);
      const length = this.ctx.sampleRate * 0.5;
      this.noise = this.ctx.createBuffer(1, length, this.ctx.sampleRate);
      const data = this.noise.getChannelData(0);
      let seed = 1;
      for (let i = 0; i < length; i++) data[i] = ((seed = (seed * 16807) % 2147483647) / 1073741823.5) - 1;
      this.rest();
      return true;
    }

    rest() {
      clearTimeout(this.resting);
      this.resting = setTimeout(() => this.ctx.suspend().catch(() => {}), REST);
    }

    setVolume(v) {
      this.volume = v;
      if (this.master) this.master.gain.value = v;
    }

    tone(type, from, to, seconds, level) {
      const c = this.ctx, t = c.currentTime, o = c.createOscillator(), g = c.createGain();
      o.type = type;
      o.frequency.setValueAtTime(from, t);
      o.frequency.exponentialRampToValueAtTime(to, t + seconds);
      g.gain.setValueAtTime(level, t);
      g.gain.exponentialRampToValueAtTime(0.001, t + seconds);
      o.connect(g).connect(this.master);
      o.start(t);
      o.stop(t + seconds + 0.02);
    }

    hiss(freq, q, seconds, level) {
      const c = this.ctx, t = c.currentTime, s = c.createBufferSource(), f = c.createBiquadFilter(), g = c.createGain();
      s.buffer = this.noise;
      f.type = "bandpass";
      f.frequency.value = freq;
      f.Q.value = q;
      g.gain.setValueAtTime(level, t);
      g.gain.exponentialRampToValueAtTime(0.001, t + seconds);
      s.connect(f).connect(g).connect(this.master);
      s.start(t);
      s.stop(t + seconds + 0.02);
    }

    notes(freqs, step, level) {
      freqs.forEach((f, i) => setTimeout(() => this.ctx && this.tone("triangle", f, f * 0.99, step * 1.6, level), i * step * 1000));
    }

    // Plays the sound for a game event; force runs from 0 to 1.
    play(e) {
      if (this.volume <= 0 || !this.ready()) return;
      const force = e.force ?? 0.5;
      switch (e.type) {
        case "flip": this.hiss(1800, 1.2, 0.05, 0.5); this.tone("square", 140, 70, 0.05, 0.12); break;
        case "flipper": this.hiss(900, 2, 0.04, 0.2 + 0.5 * force); break;
        case "bumper": this.tone("sine", 520, 180, 0.16, 0.35 + 0.4 * force); this.hiss(2500, 3, 0.05, 0.3); break;
        case "sling": this.tone("sawtooth", 300, 90, 0.1, 0.18 + 0.2 * force); this.hiss(1200, 1, 0.06, 0.4); break;
        case "target": this.tone("square", 880, 860, 0.12, 0.15); break;
        case "lane": this.tone("sine", 1320, 1500, 0.12, 0.2); break;
        case "wall": this.hiss(600, 1.5, 0.03, 0.1 + 0.3 * force); break;
        case "launch": this.hiss(400, 0.7, 0.35, 0.2 + 0.5 * force); break;
        case "bank": this.notes([660, 880, 1100], 0.08, 0.25); break;
        case "multiplier": this.notes([523, 659, 784, 1046], 0.07, 0.25); break;
        case "drain": this.tone("sawtooth", 330, 55, 0.9, 0.3); break;
        case "ball": this.notes([440, 660], 0.1, 0.2); break;
        case "over": this.notes([523, 392, 330, 262], 0.18, 0.3); break;
        case "spinner": this.tone("square", 1200, 1000, 0.04, 0.08); break;
        case "saucer": this.tone("sine", 220, 110, 0.3, 0.35); break;
        case "kickback": this.hiss(300, 0.8, 0.3, 0.6); break;
        case "path": this.notes([784, 988], 0.06, 0.2); break;
        case "skill": case "combo": case "saved": this.notes([660, 880, 1320], 0.06, 0.22); break;
        case "lock": case "extraBall": this.notes([523, 784, 1046], 0.09, 0.25); break;
        case "multiball": case "jackpot": this.notes([523, 659, 784, 1046, 1318], 0.07, 0.3); break;
        case "warning": this.tone("square", 180, 170, 0.25, 0.2); break;
        case "tilt": this.tone("sawtooth", 110, 55, 1.2, 0.35); break;
      }
    }
  }

  TW.Sound = Sound;
})(globalThis.TW ||= {});
