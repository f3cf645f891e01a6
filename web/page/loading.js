// @ts-check
// While the module loads, the page says so, and after a second how much of it has arrived; a
// file that does not arrive, a browser without WebAssembly and an error that stops the module
// are told in words (kvarilFailed in index.html, which holds the texts).

const MODULE_FILE = "kvaril.wasm";
const MODULE_SCRIPT = "kvaril.js";
const loading = document.getElementById("loading");
let received = 0;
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
  if (slow && loading && !loading.dataset.shown) {
    loading.textContent = (loading.dataset.progress || "").replace("%1",
      String(Math.round(received / 1024)));
  }
}

// The module runs: the loading text goes.
export function loaded() {
  clearTimeout(slowTimer);
  if (loading && !loading.dataset.shown) loading.hidden = true;
}

/**
 * Why the game cannot run: "failed" (with the file), "noWasm" or "broken".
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
      failed("failed", MODULE_FILE);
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
