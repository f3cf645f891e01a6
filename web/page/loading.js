// @ts-check
// While the module loads, the page says so, and after a second how much of it has come over the
// network against what comes in all; a file that does not arrive, a module that arrives
// damaged, a browser without WebAssembly and an error that stops the module are told in words
// (kvarilFailed in index.html, which holds the texts).

const MODULE_FILE = "kvaril.wasm";
const MODULE_SCRIPT = "kvaril.js";
const loading = document.getElementById("loading");
let received = 0; // the module's bytes arrived, as the browser unpacks them
// The module's size unpacked (written into the page as it is built), and as it travels: the
// response's length when it comes compressed.
const moduleBytes = Number(loading && loading.dataset.moduleBytes) || 0;
let travelBytes = moduleBytes;
let slow = false;
let slowTimer = 0;

// The loading text, and after a second the kilobytes received.
export function watchLoading() {
  slowTimer = window.setTimeout(() => {
    slow = true;
    showProgress();
  }, 1000);
  if (typeof WebAssembly !== "object") failed("noWasm");
}

function showProgress() {
  if (slow && loading && !loading.dataset.shown && moduleBytes) {
    // What has come over the network: the part of the module arrived, of what travels.
    const travelled = Math.min(received / moduleBytes, 1) * travelBytes;
    loading.textContent = (loading.dataset.progress || "")
      .replace("%1", String(Math.round(travelled / 1024)))
      .replace("%2", String(Math.round(travelBytes / 1024)));
  }
}

// The module runs: the loading text goes.
export function loaded() {
  clearTimeout(slowTimer);
  if (loading && !loading.dataset.shown) loading.hidden = true;
}

/**
 * Why the game cannot run: "failed" or "damaged" (with the file), "noWasm" or "broken".
 * @param {string} kind
 * @param {string} [file]
 */
export function failed(kind, file) {
  clearTimeout(slowTimer);
  if (window.kvarilFailed) window.kvarilFailed(kind, file);
}

/**
 * The module, fetched by the page itself to count what has arrived; compiled as it arrives.
 * @param {WebAssembly.Imports} imports
 * @param {(instance: WebAssembly.Instance) => void} done
 */
export function instantiateModule(imports, done) {
  fetch(MODULE_FILE, { credentials: "same-origin" })
    .then((response) => {
      if (!response.ok) throw new Error(MODULE_FILE + ": " + response.status);
      const length = Number(response.headers.get("Content-Length"));
      if (length > 0 && response.headers.get("Content-Encoding")) travelBytes = length;
      if (!response.body || !WebAssembly.instantiateStreaming) {
        return response.arrayBuffer().then((bytes) => {
          received = bytes.byteLength;
          return WebAssembly.instantiate(bytes, imports);
        });
      }
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        async pull(controller) {
          const { done: end, value } = await reader.read();
          if (end) {
            controller.close();
            return;
          }
          received += value.byteLength;
          showProgress();
          controller.enqueue(value);
        },
      });
      return WebAssembly.instantiateStreaming(
        new Response(counted, { headers: { "Content-Type": "application/wasm" } }), imports);
    })
    .then((result) => done(result.instance), (e) => {
      console.error(e);
      // The whole file came, and it is no module that fits the page: damaged on the way or on
      // the server. Anything else (the network, the server's answer) kept it from arriving.
      const damaged = e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError;
      failed(damaged ? "damaged" : "failed", MODULE_FILE);
    });
  return {};
}

// The module's script, once window.Module holds what the page gives it (the page's link has
// fetched it already).
export function loadModuleScript() {
  const script = document.createElement("script");
  script.src = MODULE_SCRIPT;
  script.async = true;
  script.onerror = () => failed("failed", MODULE_SCRIPT);
  document.body.appendChild(script);
}
