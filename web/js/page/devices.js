// What the page plays with: the player's controls, the sound, the table's canvas and the score
// display, one of each for every screen.
import { Input } from "../input.js";
import { Sound } from "../audio.js";
import { Renderer } from "../render.js";
import { Display } from "../display.js";
import { $ } from "./ui.js";

export const input = new Input();
export const sound = new Sound();
export const renderer = new Renderer($("table"));
export const display = new Display($("display"), $("hud"));
// The menu's own, heading the start menu while no game runs.
export const marquee = new Display($("marquee"));
