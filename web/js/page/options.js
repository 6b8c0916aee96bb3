"use strict";
// The options screen: volume, rumble and the keys and buttons of each action.
(function (TW) {
  const P = TW.page;
  const $ = id => document.getElementById(id);

  function renderOptions(focus) {
    $("volume").value = P.state.settings.volume;
    $("rumble").checked = P.state.settings.rumble;
    const box = $("bindings");
    box.replaceChildren();
    for (const action of TW.settings.ACTIONS) {
      const name = document.createElement("span");
      name.textContent = P.ACTION_NAMES[action];
      const keys = document.createElement("span");
      keys.className = "keys";
      if (P.state.capture === action) keys.textContent = "press a key or a controller button… (Escape or B leaves them)";
      else {
        const own = P.state.settings.keys[action];
        keys.append(...own.map(code => {
          const b = P.button(`${TW.keys.keyLabel(code)} ✕`, () => {
            TW.settings.unbind(P.state.settings, action, code);
            P.saveSettings();
            renderOptions(action);
          }, "key");
          b.title = own.length > 1 ? "Remove this key" : "The only key: add another first";
          b.disabled = own.length < 2;
          return b;
        }), ...P.state.settings.pads[action].map(name => P.button(`${TW.keys.padLabel(name)} ✕`, () => {
          TW.settings.unbind(P.state.settings, action, name, "pads");
          P.saveSettings();
          renderOptions(action);
        }, "key")));
      }
      const add = P.button("Add key or button", () => { P.state.capture = action; renderOptions(action); });
      box.append(name, keys, add);
      if (focus === action) add.focus();
    }
  }

  Object.assign(P, { renderOptions });
})(globalThis.TW ||= {});
