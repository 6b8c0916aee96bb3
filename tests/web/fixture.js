// A small open table: a box, two flippers at the bottom and nothing else unless a test adds it.
function fixture(extra = {}) {
  return {
    version: 1,
    name: "Fixture",
    size: [600, 1200],
    walls: [{ points: [[150, 1000], [10, 900], [10, 10], [590, 10], [590, 900], [450, 1000]] }],
    flippers: [
      { side: "left", pivot: [170, 1010], length: 100, rest: 28, up: -28 },
      { side: "right", pivot: [430, 1010], length: 100, rest: 152, up: 208 },
    ],
    plunger: { x: 300, top: 200, width: 34 },
    drain: { y: 1190 },
    ...extra,
  };
}

export { fixture };
