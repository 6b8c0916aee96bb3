// A table that ships with the game, as the JSON text of a table file.
export default {
  "version": 2,
  "name": "Night Owl",
  "description": "A bank of four drop targets across the middle, two bumpers, an upper flipper on the right that feeds the lock scoop, a left orbit with a spinner, a two-ball multiball, and two modes and a wizard mode started by the bank.",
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
    "ball": "#f8f4ff",
    "ramps": "#8f7dff",
    "lights": "#7dfcff"
  },
  "art": { "motif": "stars", "emblem": "moon" },
  "walls": [
    {
      "points": [[6, 1096], [6, 300], [7.7, 269.2], [12.9, 238.8], [21.4, 209.2], [33.2, 180.7], [48.2, 153.7], [66.0, 128.5], [86.5, 105.5], [109.5, 85.0], [134.7, 67.2], [161.7, 52.2], [190.2, 40.4], [219.8, 31.9], [250.2, 26.7], [281.0, 25.0], [311.8, 26.7], [342.2, 31.9], [371.8, 40.4], [400.3, 52.2], [427.3, 67.2], [452.5, 85.0], [475.5, 105.5], [496.0, 128.5], [513.8, 153.7], [528.8, 180.7], [540.6, 209.2], [549.1, 238.8], [554.3, 269.2], [556.0, 300.0], [556, 1096], [514, 1096], [514, 350]]
    },
    {
      "points": [[472, 760], [472, 900], [370, 969]]
    },
    {
      "points": [[48, 760], [48, 900], [150, 969]]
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
    },
    {
      "points": [[514, 690], [496, 720]]
    }
  ],
  "gates": [
    {
      "from": [514, 350],
      "to": [556, 320]
    },
    {
      "from": [110, 90],
      "to": [170, 150]
    },
    {
      "from": [6, 650],
      "to": [30, 690]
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
      "length": 90,
      "rest": 28,
      "up": -28
    },
    {
      "side": "right",
      "pivot": [360, 990],
      "length": 90,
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
    "power": 2400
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
    },
    {
      "kind": "outlane",
      "at": [27, 900],
      "radius": 11
    },
    {
      "kind": "inlane",
      "at": [74, 830],
      "radius": 11
    },
    {
      "kind": "inlane",
      "at": [446, 830],
      "radius": 11
    },
    {
      "kind": "outlane",
      "at": [493, 900],
      "radius": 11
    }
  ],
  "targets": [
    {
      "kind": "drop",
      "bank": "center",
      "from": [170, 560.0],
      "to": [212, 549.5],
      "score": 300
    },
    {
      "kind": "drop",
      "bank": "center",
      "from": [212, 549.5],
      "to": [260, 537.5],
      "score": 300
    },
    {
      "kind": "drop",
      "bank": "center",
      "from": [260, 537.5],
      "to": [308, 525.5],
      "score": 300
    },
    {
      "kind": "drop",
      "bank": "center",
      "from": [308, 525.5],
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
    },
    {
      "at": [48, 760],
      "radius": 5
    },
    {
      "at": [472, 760],
      "radius": 5
    }
  ],
  "kickbacks": [
    {
      "at": [493, 1040],
      "radius": 14,
      "angle": -90,
      "power": 3000
    }
  ],
  "spinners": [
    {
      "from": [8, 640],
      "to": [54, 640],
      "score": 120
    }
  ],
  "saucers": [
    {
      "kind": "scoop",
      "at": [468, 430],
      "radius": 17,
      "hold": 1.5,
      "angle": 170,
      "power": 1500,
      "score": 2500,
      "role": "lock"
    }
  ],
  "paths": [
    {
      "kind": "orbit",
      "mouth": [[8, 610], [100, 572]],
      "points": [[30, 420], [40, 240], [110, 110], [280, 60], [440, 105], [500, 200], [500, 420]],
      "minSpeed": 1400,
      "exitSpeed": 1100,
      "score": 3000
    }
  ],
  "lights": [
    {
      "at": [260, 1062],
      "radius": 8,
      "rule": "ballSave",
      "label": "AGAIN"
    },
    {
      "at": [493, 985],
      "radius": 7,
      "rule": "kickback",
      "label": ""
    },
    {
      "at": [430, 470],
      "radius": 7,
      "rule": "lock",
      "label": "LOCK"
    },
    {
      "at": [430, 510],
      "radius": 7,
      "rule": "multiball",
      "label": "MULTI"
    },
    {
      "at": [100, 495],
      "radius": 7,
      "rule": "jackpot",
      "label": "JACKPOT"
    },
    {
      "at": [110, 560],
      "radius": 7,
      "rule": "combo",
      "label": "COMBO"
    },
    {
      "at": [270, 640],
      "radius": 7,
      "rule": "mode",
      "label": "HUNT"
    },
    {
      "at": [270, 120],
      "radius": 7,
      "rule": "skillShot",
      "label": "SKILL"
    }
  ],
  "rules": {
    "ballSave": 28,
    "multiballSave": 26,
    "locks": 1,
    "jackpot": 25000,
    "tiltWarnings": 2,
    "extraBallAt": 5,
    "combo": 10,
    "kickbackLit": true,
    "lockLit": false,
    "modes": [
      { "name": "Owl Hunt", "goal": "target", "count": 4, "seconds": 40, "award": 25000 },
      { "name": "Night Flight", "goal": "path", "count": 2, "seconds": 45, "award": 30000 }
    ],
    "wizard": { "name": "Midnight", "goal": "path", "count": 4, "seconds": 45, "award": 150000 }
  }
};
