# Writes the built page's service worker (sw.js) from site_worker.js: the files that the game needs
# to run, which the worker keeps, and the version of the site, a hash of all of them, which
# names the worker's cache, so that every build that changes a file is a new worker.
# Usage: cmake -DSITE=DIR -DTEMPLATE=site_worker.js -DFILES=a,b,... -P site_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(all "")
set(list "")
foreach(f ${FILES})
  file(SHA256 ${SITE}/${f} hash)
  string(APPEND all "${f} ${hash}\n")
  string(APPEND list "  \"${f}\",\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} worker)
string(REPLACE "\"KVARIL_SITE_VERSION\"" "\"${version}\"" worker "${worker}")
string(REPLACE "  \"KVARIL_SITE_FILES\",\n" "${list}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
