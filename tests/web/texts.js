// The page's English texts, found in its sources: every text the page hands to the catalog
// (t, say, N_ and the two forms of tn), and every text and named attribute of its markup.
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";

const web = new URL("../../web/", import.meta.url).pathname;

const scripts = dir => readdirSync(dir, { withFileTypes: true }).flatMap(f =>
  f.isDirectory() ? (f.name === "catalogs" ? [] : scripts(join(dir, f.name))) : f.name.endsWith(".js") ? [join(dir, f.name)] : []);

// A JavaScript string literal's text, quotes and escapes undone.
const literal = q => JSON.parse(q[0] === "'" ? `"${q.slice(1, -1).replace(/\\'/g, "'").replace(/"/g, '\\"')}"` : q);
const STRING = String.raw`("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')`;
const CALLS = [new RegExp(String.raw`\b(?:t|say|N_)\(\s*${STRING}`, "g"),
               new RegExp(String.raw`\btn\([^,()]+(?:\([^()]*\))?,\s*${STRING},\s*${STRING}`, "g")];

// { text: [files it is in] }, from the scripts.
export function scriptTexts() {
  const found = {};
  for (const file of scripts(join(web, "js"))) {
    const source = readFileSync(file, "utf8");
    for (const pattern of CALLS)
      for (const m of source.matchAll(pattern))
        (found[literal(m[1])] ||= []).push(file.slice(web.length));
  }
  return found;
}

const ATTRIBUTES = /\b(?:placeholder|title|aria-label)="([^"]*)"/g;

// The markup's texts, as the page's translate() finds them: each run of text between tags, its
// spaces folded, and the named attributes. The script at its end is left out.
export function markupTexts() {
  const html = readFileSync(join(web, "index.html"), "utf8").replace(/<script>[\s\S]*?<\/script>/g, "")
    .replace(/<svg[\s\S]*?<\/svg>/g, "").replace(/<head>[\s\S]*?<\/head>/, "");
  const texts = [...html.matchAll(ATTRIBUTES)].map(m => m[1]);
  for (const m of html.matchAll(/>([^<]+)</g)) {
    const text = m[1].replace(/&nbsp;/g, "\u00a0").replace(/&amp;/g, "&").trim().replace(/\s+/g, " ");
    if (text) texts.push(text);
  }
  return texts;
}
