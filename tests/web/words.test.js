// The page's texts and their catalogs: every text the player can see has its German, with the
// same blanks; nothing is shown that bypasses the catalog; plurals and numbers follow the language.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import de from "../../web/js/catalogs/de.js";
import { parts } from "../../web/js/parts/index.js";
import { useLanguage, t, tn, num, nth, language } from "../../web/js/words.js";
import { scriptTexts, markupTexts } from "./texts.js";

const blanks = text => [...new Set([...text.matchAll(/\{(\w+)\}/g)].map(m => m[1]))].sort();
const forms = v => (typeof v === "string" ? [v] : Object.values(v));
const hasLetters = text => /\p{L}{2}/u.test(text);

// Texts named by a list of nouns rather than one by one: the parts' own, and the card's.
const nouns = [...parts.filter(p => p.nouns).map(p => p.nouns[0]), "ball", "tilt warning"];

test("every text of the page's markup and scripts, and every noun it counts, has its German", () => {
  const wanted = [...markupTexts(), ...Object.keys(scriptTexts()), ...nouns].filter(hasLetters);
  const missing = [...new Set(wanted)].filter(text => !Object.hasOwn(de, text));
  assert.deepEqual(missing, [], "texts the German catalog lacks");
  for (const noun of nouns) assert.equal(typeof de[noun], "object", `"${noun}" is counted, so it has plural forms`);
});

test("a translation has the blanks of its English text, in every form, and the catalog keeps no text the page lost", () => {
  const used = new Set([...markupTexts(), ...Object.keys(scriptTexts()), ...nouns, "{n}th"]);
  for (const [english, german] of Object.entries(de)) {
    assert.ok(used.has(english), `"${english}" is in the catalog but nowhere in the page`);
    for (const form of forms(german)) assert.deepEqual(blanks(form), blanks(english), `the blanks of "${english}"`);
  }
});

// A template's own text, without what its ${…} put in.
function outside(template) {
  let text = "", depth = 0;
  for (let i = 0; i < template.length; i++) {
    if (depth === 0 && template.startsWith("${", i)) { depth = 1; i++; continue; }
    if (depth > 0) depth += template[i] === "{" ? 1 : template[i] === "}" ? -1 : 0;
    else text += template[i];
  }
  return text;
}

// A text written straight into the page would be English in every language.
test("no script writes a text of its own to the screen without the catalog", () => {
  const root = new URL("../../web/js/", import.meta.url).pathname;
  const files = dir => readdirSync(dir, { withFileTypes: true })
    .flatMap(f => (f.isDirectory() ? files(`${dir}${f.name}/`) : f.name.endsWith(".js") ? [`${dir}${f.name}`] : []));
  const SINKS = /(?:\.textContent\s*=\s*|\.title\s*=\s*|\b(?:notice|banner|ask|button)\(\s*|\bput\(\s*"[\w-]+",\s*)(["'`])((?:(?!\1)[^\\\n]|\\.)*)\1/g;
  const bare = files(root).flatMap(file => [...readFileSync(file, "utf8").matchAll(SINKS)]
    .filter(m => hasLetters(outside(m[2])))
    .map(m => `${file.slice(root.length)}: ${m[0]}`));
  assert.deepEqual(bare, []);
});

test("the language is chosen from its tag, with plurals, ordinals and numbers as it writes them", () => {
  try {
    for (const [tag, chosen] of [["de", "de"], ["de-AT", "de"], ["de_CH", "de"], ["fr", "en"], ["", "en"], [undefined, "en"]]) {
      useLanguage(tag);
      assert.equal(language(), chosen, `tag ${tag}`);
    }
    useLanguage("de");
    assert.equal(t("Play"), "Spielen");
    assert.equal(t("Ball {ball} of {balls}", { ball: 2, balls: 3 }), "Kugel 2 von 3");
    assert.equal(t("saucer"), "Kickout-Loch", "a noun on its own is its singular");
    assert.equal(t("A text no catalog has"), "A text no catalog has");
    assert.deepEqual([1, 2].map(n => tn(n, "Light {n} lane for ×{times}", "Light {n} lanes for ×{times}", { times: 3 })),
                     ["1 Bahn beleuchten für ×3", "2 Bahnen beleuchten für ×3"]);
    assert.deepEqual([num(1234567), num(6.5, 1), nth(3)], ["1.234.567", "6,5", "3."]);
    useLanguage("en");
    assert.deepEqual([num(1234567), num(6, 1), nth(1), nth(2), nth(3), nth(11), nth(22)], ["1,234,567", "6.0", "1st", "2nd", "3rd", "11th", "22nd"]);
    assert.equal(tn(1, "Light {n} lane for ×{times}", "Light {n} lanes for ×{times}", { times: 2 }), "Light 1 lane for ×2");
  } finally {
    useLanguage("en");
  }
});
