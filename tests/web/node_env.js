// The suites' temporary folders in the test's own temporary folder, as on the desktop: the
// module's environment is emscripten's own, without the process's TMPDIR.
Module["preRun"] = [].concat(Module["preRun"] || [], () => {
  if (typeof process !== "undefined" && process.env["TMPDIR"]) {
    ENV["TMPDIR"] = process.env["TMPDIR"];
  }
});
