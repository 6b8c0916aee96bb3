// The page's texts in the player's language. The English texts are the keys: a catalog
// (catalogs/<language>.js) gives each its translation, and a text it lacks stays English.
// Blanks are named, "{name}", so a translation may put them in any order; a text that
// depends on a count has a form for each of the language's plural categories.
import de from "./catalogs/de.js";

const CATALOGS = { de };

let tag = "en", catalog = {}, rules = new Intl.PluralRules("en"), numbers = new Intl.NumberFormat("en");
let ordinals = new Intl.PluralRules("en", { type: "ordinal" });

// Chooses the catalog for a language tag ("de", "de-CH", "pt_BR"): the tag's own, else its
// language's, else English.
export function useLanguage(language) {
  const wanted = String(language || "en").replace(/_/g, "-");
  const found = [wanted, wanted.split("-")[0]].find(k => Object.hasOwn(CATALOGS, k));
  tag = found ?? "en";
  catalog = found ? CATALOGS[found] : {};
  rules = new Intl.PluralRules(tag);
  ordinals = new Intl.PluralRules(tag, { type: "ordinal" });
  numbers = new Intl.NumberFormat(tag);
}

export const language = () => tag;

const fill = (text, values) => text.replace(/\{(\w+)\}/g, (all, k) => (k in values ? String(values[k]) : all));

// A text in the player's language, with its blanks filled; of a noun that has plural forms, the
// singular.
export function t(english, values = {}) {
  const said = catalog[english];
  return fill(typeof said === "string" ? said : said?.one ?? english, values);
}

// Marks an English text kept in a table for the catalog's check; it is shown through t().
export const N_ = english => english;

// The form of a text for `count`, given its English singular and plural; "{n}" is the count.
export function tn(count, one, many, values = {}) {
  const said = catalog[one];
  const form = said && typeof said === "object" ? said[rules.select(count)] ?? said.other : count === 1 ? one : many;
  return fill(form, { n: num(count), ...values });
}

const ENGLISH_ORDINALS = { one: "{n}st", two: "{n}nd", few: "{n}rd", other: "{n}th" };

// "1st", "22nd", "3rd" in English; a catalog gives the forms of its language under "{n}th".
export function nth(k) {
  const said = catalog["{n}th"], forms = said && typeof said === "object" ? said : ENGLISH_ORDINALS;
  return fill(forms[ordinals.select(k)] ?? forms.other, { n: k });
}

// A number as the player's language writes it: 12,345 or 12.345; with `places` it shows that many
// decimal places, 6.5 or 6,5.
export const num = (v, places) =>
  places === undefined ? numbers.format(v)
                       : new Intl.NumberFormat(tag, { minimumFractionDigits: places, maximumFractionDigits: places }).format(v);

const ATTRIBUTES = ["placeholder", "title", "aria-label"];

// The page's own markup in the player's language: each text and each named attribute that is an
// English text of the catalog's.
export function translate(root) {
  const walk = el => {
    for (const a of ATTRIBUTES) if (el.hasAttribute?.(a)) el.setAttribute(a, t(el.getAttribute(a)));
    for (const c of el.childNodes ?? []) {
      if (c.nodeType === 1) walk(c);
      else if (c.nodeType === 3 && c.nodeValue.trim()) {
        const text = c.nodeValue.trim().replace(/\s+/g, " ");
        if (Object.hasOwn(catalog, text)) c.nodeValue = c.nodeValue.replace(c.nodeValue.trim(), t(text));
      }
    }
  };
  walk(root);
  document.documentElement.lang = tag;
}
