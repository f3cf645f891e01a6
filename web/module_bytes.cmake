# Writes the module's size in bytes (kvaril.wasm as built) into the built page's index.html, in
# place of the word KVARIL_MODULE_BYTES: the loading text counts what has arrived against it.
# Usage: cmake -DSITE=DIR -P module_bytes.cmake
file(SIZE ${SITE}/kvaril.wasm bytes)
file(READ ${SITE}/index.html page)
string(REPLACE "KVARIL_MODULE_BYTES" "${bytes}" page "${page}")
file(WRITE ${SITE}/index.html "${page}")
