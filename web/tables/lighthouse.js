// A table that ships with the game, as the JSON text of a table file.
export default {
  "version": 2,
  "name": "Lighthouse",
  "description": "A wide table with a cut-corner top: a right ramp to the left inlane, a left orbit with a spinner that drops into the lock scoop, kickbacks in both outlanes, three modes and the Lantern Night wizard mode at the centre saucer, and a three-ball multiball.",
  "size": [640, 1180],
  "slope": 6.5,
  "maxSpeed": 6000,
  "balls": 3,
  "ball": {
    "radius": 13.5
  },
  "colors": {
    "background": "#06141c",
    "playfield": "#0f2a36",
    "walls": "#cfe8f0",
    "ball": "#fff8ec",
    "flippers": "#ff7a45",
    "bumpers": "#ffd23f",
    "slings": "#3ddc97",
    "targets": "#ff4f79",
    "lanes": "#8ad8ff",
    "posts": "#e0f0ff",
    "ramps": "#ffb86b",
    "lights": "#fff06a"
  },
  "art": { "motif": "waves", "emblem": "beacon" },
  "walls": [
    {
      "points": [[46, 1176], [46, 660], [6, 600], [6, 260], [140, 40], [500, 40], [634, 260], [634, 1176], [592, 1176], [592, 330]]
    },
    {
      "points": [[88, 840], [88, 980], [190, 1050]]
    },
    {
      "points": [[512, 840], [512, 980], [410, 1050]]
    },
    {
      "points": [[592, 600], [554, 660], [554, 1176]]
    },
    {
      "points": [[180, 115], [180, 170]]
    },
    {
      "points": [[260, 115], [260, 170]]
    },
    {
      "points": [[340, 115], [340, 170]]
    },
    {
      "points": [[420, 115], [420, 170]]
    }
  ],
  "gates": [
    {
      "from": [592, 330],
      "to": [634, 300]
    },
    {
      "from": [46, 700],
      "to": [70, 740]
    },
    {
      "from": [530, 740],
      "to": [554, 700]
    }
  ],
  "posts": [
    {
      "at": [140, 880],
      "radius": 5
    },
    {
      "at": [460, 880],
      "radius": 5
    },
    {
      "at": [88, 840],
      "radius": 5
    },
    {
      "at": [512, 840],
      "radius": 5
    }
  ],
  "slings": [
    {
      "points": [[140, 880], [190, 995], [140, 965]],
      "score": 10
    },
    {
      "points": [[460, 880], [410, 995], [460, 965]],
      "score": 10
    }
  ],
  "flippers": [
    {
      "side": "left",
      "pivot": [200, 1070],
      "length": 88,
      "rest": 28,
      "up": -28
    },
    {
      "side": "right",
      "pivot": [400, 1070],
      "length": 88,
      "rest": 152,
      "up": 208
    }
  ],
  "plunger": {
    "x": 613,
    "top": 1120,
    "width": 34,
    "stroke": 40,
    "power": 2800
  },
  "drain": {
    "y": 1170
  },
  "bumpers": [
    {
      "at": [230, 300],
      "score": 100
    },
    {
      "at": [370, 300],
      "score": 100
    },
    {
      "at": [300, 400],
      "score": 150
    }
  ],
  "targets": [
    {
      "kind": "drop",
      "bank": "right",
      "from": [548, 440],
      "to": [548, 475],
      "score": 300
    },
    {
      "kind": "drop",
      "bank": "right",
      "from": [548, 485],
      "to": [548, 520],
      "score": 300
    },
    {
      "kind": "drop",
      "bank": "right",
      "from": [548, 530],
      "to": [548, 565],
      "score": 300
    },
    {
      "kind": "stand",
      "from": [150, 580],
      "to": [180, 555],
      "score": 500
    }
  ],
  "lanes": [
    {
      "at": [220, 145],
      "group": "top",
      "score": 100
    },
    {
      "at": [300, 145],
      "group": "top",
      "score": 100
    },
    {
      "at": [380, 145],
      "group": "top",
      "score": 100
    },
    {
      "kind": "outlane",
      "at": [67, 960],
      "radius": 11
    },
    {
      "kind": "inlane",
      "at": [114, 900],
      "radius": 11
    },
    {
      "kind": "inlane",
      "at": [486, 900],
      "radius": 11
    },
    {
      "kind": "outlane",
      "at": [533, 960],
      "radius": 11
    }
  ],
  "kickbacks": [
    {
      "at": [67, 1120],
      "radius": 14,
      "angle": -90,
      "power": 3300
    },
    {
      "at": [533, 1120],
      "radius": 14,
      "angle": -90,
      "power": 3300
    }
  ],
  "spinners": [
    {
      "from": [8, 560],
      "to": [60, 560],
      "score": 120
    }
  ],
  "saucers": [
    {
      "kind": "scoop",
      "at": [480, 245],
      "radius": 17,
      "hold": 1.5,
      "angle": 150,
      "power": 1500,
      "score": 2500,
      "role": "lock"
    },
    {
      "kind": "saucer",
      "at": [330, 640],
      "radius": 16,
      "hold": 1.2,
      "angle": -70,
      "power": 1900,
      "score": 1500,
      "role": "mode"
    }
  ],
  "paths": [
    {
      "kind": "ramp",
      "mouth": [[470, 600], [520, 570]],
      "points": [[530, 480], [520, 330], [470, 250], [300, 205], [150, 250], [100, 400], [108, 640], [114, 830]],
      "minSpeed": 1300,
      "exitSpeed": 900,
      "score": 3000
    },
    {
      "kind": "orbit",
      "mouth": [[8, 520], [60, 520]],
      "points": [[30, 380], [60, 240], [160, 75], [320, 60], [460, 90], [480, 200]],
      "minSpeed": 1400,
      "exitSpeed": 500,
      "score": 2500
    }
  ],
  "lights": [
    {
      "at": [300, 1150],
      "radius": 8,
      "rule": "ballSave",
      "label": "AGAIN"
    },
    {
      "at": [67, 1070],
      "radius": 7,
      "rule": "kickback",
      "label": ""
    },
    {
      "at": [533, 1070],
      "radius": 7,
      "rule": "kickback",
      "label": ""
    },
    {
      "at": [440, 290],
      "radius": 7,
      "rule": "lock",
      "label": "LOCK"
    },
    {
      "at": [330, 700],
      "radius": 7,
      "rule": "mode",
      "label": "KEEPER"
    },
    {
      "at": [280, 700],
      "radius": 7,
      "rule": "multiball",
      "label": "MULTI"
    },
    {
      "at": [380, 700],
      "radius": 7,
      "rule": "extraBall",
      "label": "EXTRA"
    },
    {
      "at": [480, 640],
      "radius": 7,
      "rule": "jackpot",
      "label": "JACKPOT"
    },
    {
      "at": [34, 480],
      "radius": 7,
      "rule": "combo",
      "label": "COMBO"
    },
    {
      "at": [300, 95],
      "radius": 7,
      "rule": "skillShot",
      "label": "SKILL"
    }
  ],
  "rules": {
    "ballSave": 22,
    "multiballSave": 12,
    "locks": 2,
    "jackpot": 25000,
    "skillShot": 5000,
    "tiltWarnings": 2,
    "extraBallAt": 4,
    "combo": 6,
    "kickbackLit": true,
    "modes": [
      { "name": "Keeper", "goal": "bumper", "count": 8, "seconds": 30, "award": 30000 },
      { "name": "Beacon", "goal": "path", "count": 2, "seconds": 40, "award": 35000 },
      { "name": "Storm", "goal": "target", "count": 3, "seconds": 45, "award": 35000 }
    ],
    "wizard": { "name": "Lantern Night", "goal": "path", "count": 5, "seconds": 45, "award": 200000 },
    "lockLit": false
  }
};
