"use strict";
// A table that ships with the game, as the JSON text of a table file.
((globalThis.TW ||= {}).shipped ||= []).push({
  "version": 1,
  "name": "Night Owl",
  "description": "A bank of four drop targets across the middle, two bumpers and an upper flipper on the right.",
  "size": [560, 1100],
  "slope": 6.5,
  "maxSpeed": 6000,
  "balls": 3,
  "ball": {
    "radius": 13.5
  },
  "colors": {
    "background": "#0d0a1f",
    "playfield": "#1d1640",
    "walls": "#b9a8ff",
    "bumpers": "#41e2ff",
    "slings": "#ff5ab0",
    "targets": "#ffe066",
    "lanes": "#9cff8a",
    "flippers": "#ffb347",
    "ball": "#f8f4ff"
  },
  "walls": [
    {
      "points": [[150, 977], [6, 870], [6, 300], [7.7, 269.2], [12.9, 238.8], [21.4, 209.2], [33.2, 180.7], [48.2, 153.7], [66.0, 128.5], [86.5, 105.5], [109.5, 85.0], [134.7, 67.2], [161.7, 52.2], [190.2, 40.4], [219.8, 31.9], [250.2, 26.7], [281.0, 25.0], [311.8, 26.7], [342.2, 31.9], [371.8, 40.4], [400.3, 52.2], [427.3, 67.2], [452.5, 85.0], [475.5, 105.5], [496.0, 128.5], [513.8, 153.7], [528.8, 180.7], [540.6, 209.2], [549.1, 238.8], [554.3, 269.2], [556.0, 300.0], [556, 1096], [514, 1096], [514, 350]]
    },
    {
      "points": [[514, 870], [370, 977]]
    },
    {
      "points": [[150, 150], [150, 200]]
    },
    {
      "points": [[210, 150], [210, 200]]
    },
    {
      "points": [[270, 150], [270, 200]]
    },
    {
      "points": [[330, 150], [330, 200]]
    },
    {
      "points": [[390, 150], [390, 200]]
    },
    {
      "points": [[514, 600], [488, 640]]
    }
  ],
  "gates": [
    {
      "from": [514, 350],
      "to": [556, 320]
    }
  ],
  "slings": [
    {
      "points": [[100, 800], [150, 915], [100, 885]]
    },
    {
      "points": [[420, 800], [370, 915], [420, 885]]
    }
  ],
  "flippers": [
    {
      "side": "left",
      "pivot": [160, 990],
      "length": 88,
      "rest": 28,
      "up": -28
    },
    {
      "side": "right",
      "pivot": [360, 990],
      "length": 88,
      "rest": 152,
      "up": 208
    },
    {
      "side": "right",
      "pivot": [484, 650],
      "length": 64,
      "rest": 160,
      "up": 210,
      "base": 9,
      "tip": 5
    }
  ],
  "plunger": {
    "x": 535,
    "top": 1040,
    "width": 34,
    "stroke": 40,
    "power": 3200
  },
  "drain": {
    "y": 1090
  },
  "bumpers": [
    {
      "at": [175, 300],
      "radius": 30,
      "score": 150
    },
    {
      "at": [365, 300],
      "radius": 30,
      "score": 150
    }
  ],
  "lanes": [
    {
      "at": [180, 180],
      "group": "top",
      "score": 50
    },
    {
      "at": [240, 180],
      "group": "top",
      "score": 50
    },
    {
      "at": [300, 180],
      "group": "top",
      "score": 50
    },
    {
      "at": [360, 180],
      "group": "top",
      "score": 50
    },
    {
      "at": [410.8, 75.3],
      "radius": 14,
      "score": 100
    }
  ],
  "targets": [
    {
      "kind": "drop",
      "bank": "center",
      "from": [170, 560.0],
      "to": [206, 551.0],
      "score": 300
    },
    {
      "kind": "drop",
      "bank": "center",
      "from": [218, 548.0],
      "to": [254, 539.0],
      "score": 300
    },
    {
      "kind": "drop",
      "bank": "center",
      "from": [266, 536.0],
      "to": [302, 527.0],
      "score": 300
    },
    {
      "kind": "drop",
      "bank": "center",
      "from": [314, 524.0],
      "to": [350, 515.0],
      "score": 300
    },
    {
      "kind": "stand",
      "bank": "",
      "from": [40, 430],
      "to": [40, 470],
      "score": 500
    }
  ],
  "posts": [
    {
      "at": [100, 800],
      "radius": 5
    },
    {
      "at": [420, 800],
      "radius": 5
    },
    {
      "at": [270, 420],
      "radius": 9
    }
  ]
});
