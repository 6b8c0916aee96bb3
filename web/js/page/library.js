// The tables on offer: those that come with the game and those of the library folder.
import { t } from "../words.js";
import * as schema from "../schema.js";
import { native } from "../bridge.js";
import { shipped as tables } from "../../tables/shipped.js";

// A library may hold a hundred thousand tables: each is read only when something looks at it.
export function entry(fields, json) {
  let loaded = null;
  const load = () => {
    if (loaded) return loaded;
    const { table, error } = schema.load(json);
    return (loaded = { table, error, key: table ? schema.key(table) : null });
  };
  return {
    ...fields,
    json,
    // The listing had no room for its text: it is read when it is played or opened.
    unread: json === "" && "file" in fields,
    get table() { return load().table; },
    get error() { return load().error; },
    get key() { return load().key; },
  };
}

// { name, json, table?, error? } each
export const shipped = tables.map(raw => entry({ name: raw.name }, JSON.stringify(raw, null, 2)));
let library = [];  // { file, json, table?, error? } each

export const libraryTables = () => library;

async function list() {
  library = (await native.list()).map(e => entry({ file: e.file }, e.json));
}

// At most one listing runs and one waits, so a storm of changes never piles listings up; each
// caller gets a listing that began after it asked.
let running = null, waiting = null;
export function refresh() {
  if (!running) return (running = list().finally(() => { running = null; }));
  return (waiting ??= running.catch(() => {}).then(() => { waiting = null; return refresh(); }));
}

// The entry with its text, read now if the listing had no room for it; an entry that cannot be
// read says why.
export async function readEntry(e) {
  if (!e.unread) return e;
  let read;
  try {
    read = entry({ file: e.file }, await native.table(e.file));
  } catch (err) {
    read = { file: e.file, json: "", unread: false, table: null, key: null, error: t("It could not be read ({why}).", { why: err.message }) };
  }
  library = library.map(x => (x === e ? read : x));
  return read;
}

// The shipped tables, then the library's, by position.
export const tableCount = () => shipped.length + library.length;
export const entryAt = i => (i < shipped.length ? shipped[i] : library[i - shipped.length]);
