// Where the table and the side column with the score display go in a window of any size and
// shape. The playfield takes the window's whole height; what is left beside it is the side
// column. A window too narrow for a column (a portrait monitor, a rotated screen) puts the
// display in a band above the table, which then fills the width.
const MARGIN = 12;       // CSS pixels around the table and the column
const MIN_SIDE = 300;    // the narrowest side column worth having
const DOTS = [128, 32];  // the display's dots across and down
const TEXT = 76;         // CSS pixels under the display in a portrait window, for a line of text and the buttons

// Sizes in CSS pixels. Returns the table's place (scale: CSS pixels per millimetre), the side
// column's box, and the display's box inside that column.
function layout(width, height, size) {
  const [tw, th] = size, m = MARGIN;
  let scale = Math.max(1 / th, (height - 2 * m) / th);
  const side = width - tw * scale - 3 * m;
  if (side >= MIN_SIDE) {
    // The column is as wide as the room left, but no wider than a display the window's height
    // can hold; the pair is centred.
    const w = Math.min(side, (height - 2 * m) * 1.6), left = (width - (w + tw * scale + 3 * m)) / 2;
    const column = { x: left + m, y: m, w, h: height - 2 * m };
    return { portrait: false, table: { x: column.x + w + m, y: m, scale }, column, display: screen(column, height * 0.3) };
  }
  const band = Math.min(Math.max(130, Math.min(width / 4 + TEXT, height * 0.3)), height * 0.45);
  scale = Math.max(1 / th, Math.min((width - 2 * m) / tw, (height - band - 3 * m) / th));
  const column = { x: m, y: m, w: width - 2 * m, h: band };
  return {
    portrait: true,
    table: { x: (width - tw * scale) / 2, y: band + 2 * m + (height - band - 3 * m - th * scale) / 2, scale },
    column, display: screen(column, Math.max(band - TEXT, band / 2)),
  };
}

// The display: as wide as the column, its dots square, at most `most` tall.
function screen(column, most) {
  const h = Math.min(most, column.w * DOTS[1] / DOTS[0]), w = h * DOTS[0] / DOTS[1];
  return { x: column.x + (column.w - w) / 2, y: column.y, w, h };
}

export { layout };
layout.DOTS = DOTS;
