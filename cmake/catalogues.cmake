# Builds the table of the catalogues built into the program (shell/catalogue.h): each language
# of po/LINGUAS compiled by msgfmt into the binary .mo format and written as bytes.
# Run as a script: cmake -DMSGFMT=... -DPO_DIR=... -DWORK_DIR=... -DOUTPUT=... -P catalogues.cmake
file(STRINGS ${PO_DIR}/LINGUAS linguas REGEX "^[^#]")
string(REPLACE " " ";" linguas "${linguas}")
list(LENGTH linguas count)
set(arrays "")
set(rows "")
foreach(language ${linguas})
  if(NOT language MATCHES "^[a-z][a-z][a-z]?(_[A-Z][A-Z])?$")
    message(FATAL_ERROR "po/LINGUAS: \"${language}\" is no language code (such as en or pt_BR)")
  endif()
  set(mo ${WORK_DIR}/${language}.mo)
  # No hash table: the program looks a text up by a binary search of the sorted texts.
  execute_process(COMMAND ${MSGFMT} --check --no-hash -o ${mo} ${PO_DIR}/${language}.po
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "msgfmt could not compile po/${language}.po")
  endif()
  file(READ ${mo} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char k_${language}[] = {\n${bytes}};\n")
  string(APPEND rows "    {\"${language}\", k_${language}, sizeof k_${language}},\n")
endforeach()
set(text "// Made by cmake/catalogues.cmake from po/LINGUAS and po/*.po; do not edit.
#include \"shell/catalogue.h\"

#include <array>

namespace shell {
namespace {
${arrays}
const std::array<Catalogue, ${count}> kCatalogues = {{
${rows}}};
}  // namespace

std::span<const Catalogue> BuiltInCatalogues() { return kCatalogues; }

}  // namespace shell
")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
