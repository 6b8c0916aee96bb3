// A table that ships with the game, as the JSON text of a table file.
export default {
  "version": 2,
  "name": "Meadow",
  "description": "Three pop bumpers, a bank of drop targets, a ramp that feeds the left inlane, a spinner, and three modes at the saucer that lead to the Harvest Moon wizard mode. The left kickback starts lit.",
  "size": [560, 1100],
  "slope": 6.5,
  "maxSpeed": 6000,
  "balls": 3,
  "ball": {
    "radius": 13.5
  },
  "colors": {
    "background": "#0b1a14",
    "playfield": "#15322a",
    "walls": "#a8e6c0",
    "bumpers": "#ff6b8b",
    "slings": "#ffd166",
    "targets": "#ff9f43",
    "lanes": "#7bdff2",
    "flippers": "#f4f1de",
    "ramps": "#9ad9ff",
    "lights": "#ffcf5a"
  },
  "art": { "motif": "hills", "emblem": "sun", "card": "Modes at the saucer lead to the Harvest Moon." },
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
      "points": [[165, 165], [165, 215]]
    },
    {
      "points": [[235, 165], [235, 215]]
    },
    {
      "points": [[305, 165], [305, 215]]
    },
    {
      "points": [[375, 165], [375, 215]]
    },
    {
      "points": [[514, 650], [490, 690]]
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
    }
  ],
  "plunger": {
    "x": 535,
    "top": 1040,
    "width": 34,
    "stroke": 40,
    "power": 2800
  },
  "drain": {
    "y": 1090
  },
  "bumpers": [
    {
      "at": [200, 330],
      "score": 100
    },
    {
      "at": [340, 330],
      "score": 100
    },
    {
      "at": [270, 440],
      "score": 100
    }
  ],
  "lanes": [
    {
      "at": [200, 195],
      "group": "top",
      "score": 50
    },
    {
      "at": [270, 195],
      "group": "top",
      "score": 50
    },
    {
      "at": [340, 195],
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
      "bank": "left",
      "from": [55, 500],
      "to": [55, 535]
    },
    {
      "kind": "drop",
      "bank": "left",
      "from": [55, 545],
      "to": [55, 580]
    },
    {
      "kind": "drop",
      "bank": "left",
      "from": [55, 590],
      "to": [55, 625]
    },
    {
      "kind": "stand",
      "bank": "right",
      "from": [482, 566],
      "to": [482, 594]
    },
    {
      "kind": "stand",
      "bank": "right",
      "from": [482, 602],
      "to": [482, 630]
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
      "at": [27, 1040],
      "radius": 14,
      "angle": -90,
      "power": 3300
    }
  ],
  "spinners": [
    {
      "from": [8, 455],
      "to": [52, 455],
      "score": 100
    }
  ],
  "saucers": [
    {
      "at": [270, 610],
      "radius": 16,
      "hold": 1.2,
      "angle": -100,
      "power": 1800,
      "score": 1500,
      "role": "mode"
    }
  ],
  "paths": [
    {
      "kind": "ramp",
      "mouth": [[422, 530], [480, 495]],
      "points": [[490, 420], [480, 300], [430, 235], [270, 205], [130, 235], [80, 330], [72, 560], [74, 740]],
      "minSpeed": 1300,
      "exitSpeed": 900,
      "score": 2500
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
      "at": [27, 985],
      "radius": 7,
      "rule": "kickback",
      "label": ""
    },
    {
      "at": [270, 660],
      "radius": 7,
      "rule": "mode",
      "label": "RUN"
    },
    {
      "at": [310, 640],
      "radius": 7,
      "rule": "extraBall",
      "label": "EXTRA"
    },
    {
      "at": [438, 560],
      "radius": 7,
      "rule": "combo",
      "label": "COMBO"
    },
    {
      "at": [270, 150],
      "radius": 7,
      "rule": "skillShot",
      "label": "SKILL"
    }
  ],
  "rules": {
    "ballSave": 20,
    "tiltWarnings": 2,
    "extraBallAt": 5,
    "combo": 12,
    "kickbackLit": true,
    "modes": [
      { "name": "Meadow Run", "goal": "bumper", "count": 10, "seconds": 30, "award": 20000 },
      { "name": "Hay Bales", "goal": "target", "count": 7, "seconds": 40, "award": 25000 },
      { "name": "Windmill", "goal": "path", "count": 2, "seconds": 30, "award": 30000 }
    ],
    "wizard": { "name": "Harvest Moon", "goal": "path", "count": 4, "seconds": 45, "award": 150000 }
  }
};
