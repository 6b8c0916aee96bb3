// The tables that come with the game, in the order the menu shows them.
import meadow from "./meadow.js";
import nightOwl from "./night-owl.js";
import lighthouse from "./lighthouse.js";

export const shipped = [meadow, nightOwl, lighthouse];
