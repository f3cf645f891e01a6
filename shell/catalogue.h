// The catalogues built into the program: each language's message catalogue in the binary
// format of gettext's msgfmt (a .mo file, made from po/LANG.po at build time). The build
// writes their table (catalogues.cpp in the build tree).
#pragma once

#include <cstddef>
#include <span>

namespace shell {

struct Catalogue {
  const char* language;  // "en"
  const unsigned char* data;
  size_t size;
};

std::span<const Catalogue> BuiltInCatalogues();

}  // namespace shell
