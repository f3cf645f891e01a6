// A page for the bridge's suite: it records every call of the module on Module.page with its
// arguments as JavaScript received them, answers with what the suite set in Module.answers,
// and sends a named text straight back through the module's entry point for a setting's entry,
// as the settings dialog sends what it holds.
Module.calls = [];
Module.answers = {};
Module.page = new Proxy({}, {
  get(target, name) {
    return function () {
      var args = Array.prototype.slice.call(arguments);
      Module.calls.push([name].concat(args));
      if (name === "text") {
        Module.ccall("kv_setting_entry", null, ["number", "string", "number"],
                     [0, args[1], true]);
      }
      return Module.answers[name];
    };
  },
});
