// Where the table, the side column with the score display, and the backglass go in a window of
// any size and shape. The table (its playfield and the apron under it) takes the window's whole
// height. A wide window centres it, with the column on its left and the backglass, the table's
// art with the players' scores, on its right; one with room for the column only puts the column
// beside the table. A window too narrow for a column (a portrait monitor, a rotated screen) puts
// the display in a band above the table, which then fills the width.
const MARGIN = 12;       // CSS pixels around the table and the column
const MIN_SIDE = 300;    // the narrowest side column worth having
const DOTS = [128, 32];  // the display's dots across and down
const TEXT = 76;         // CSS pixels under the display in a portrait window, for a line of text and the buttons
// The controller mark in the window's top right corner (style.css, #padmark), kept clear of all else.
const PAD = { right: 14, top: 10, w: 32, h: 20 };
const PAD_ROOM = PAD.right + PAD.w + 4;  // CSS pixels from the right edge the mark needs
const PAD_LOW = PAD.top + PAD.h + 6;     // and from the top

// Sizes in CSS pixels; `size` is the table as drawn, apron included. Returns the table's place
// (scale: CSS pixels per millimetre), the side column's box, the display's box inside that column,
// the backglass's box or null, and the controller mark's box.
function layout(width, height, size) {
  const [tw, th] = size, m = MARGIN;
  const pad = { x: width - PAD.right - PAD.w, y: PAD.top, w: PAD.w, h: PAD.h };
  let scale = Math.max(1 / th, (height - 2 * m) / th);
  const across = tw * scale, half = (width - across) / 2 - 2 * m;
  if (half >= MIN_SIDE) {
    const column = { x: m, y: m, w: half, h: height - 2 * m };
    const backglass = { x: width - m - half, y: Math.max(m, PAD_LOW), w: half, h: height - m - Math.max(m, PAD_LOW) };
    return { portrait: false, table: { x: (width - across) / 2, y: m, scale }, column, display: screen(column, height * 0.3),
             backglass, pad };
  }
  const side = width - across - 3 * m - PAD_ROOM;
  if (side >= MIN_SIDE) {
    // The column is as wide as the room left, but no wider than a display the window's height
    // can hold; the pair is centred in what the controller mark leaves.
    const w = Math.min(side, (height - 2 * m) * 1.6), left = (width - PAD_ROOM - (w + across + 3 * m)) / 2;
    const column = { x: left + m, y: m, w, h: height - 2 * m };
    return { portrait: false, table: { x: column.x + w + m, y: m, scale }, column, display: screen(column, height * 0.3),
             backglass: null, pad };
  }
  const band = Math.min(Math.max(130, Math.min(width / 4 + TEXT, height * 0.3)), height * 0.45);
  scale = Math.max(1 / th, Math.min((width - 2 * m) / tw, (height - band - 3 * m) / th));
  const column = { x: m, y: m, w: width - 2 * m, h: band };
  // The display leaves the corner to the controller mark, and so stays centred a mark's width in.
  const room = { ...column, x: column.x + PAD_ROOM, w: Math.max(1, column.w - 2 * PAD_ROOM) };
  return {
    portrait: true,
    table: { x: (width - tw * scale) / 2, y: band + 2 * m + (height - band - 3 * m - th * scale) / 2, scale },
    column, display: screen(room, Math.max(band - TEXT, band / 2)), backglass: null, pad,
  };
}

// The display: as wide as the box, its dots square, at most `most` tall.
function screen(box, most) {
  const h = Math.min(most, box.w * DOTS[1] / DOTS[0]), w = h * DOTS[0] / DOTS[1];
  return { x: box.x + (box.w - w) / 2, y: box.y, w, h };
}

export { layout };
layout.DOTS = DOTS;
