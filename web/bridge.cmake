# The module's side of the calls between the module and the page, made from their one
# declaration (page/bridge.d.ts, which the page's type check reads as it stands):
# - HEADER declares each call of the page (PageCalls) as a C++ function page_NAME, NAME in
#   lower case with underscores (setStatus: page_set_status), and each entry point of the
#   module (ModuleCalls) as the C function the module defines;
# - SOURCE holds the page's calls' JavaScript glue (EM_JS, or EM_ASYNC_JS for a Promise);
# - EXPORTS_VAR is set to the module's exports, -sEXPORTED_FUNCTIONS's list, so that an entry
#   point declared and not defined fails the link.
# A line of either interface that is not a comment, a blank or a member in the one form fails
# the configuration, naming the line.
function(kvaril_bridge declarations header source exports_var)
  file(READ ${declarations} text)
  # CMake's lists are separated by semicolons: each becomes a mark of its own first.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(c_int int)
  set(c_double double)
  set(c_address "const void*")
  set(c_boolean bool)
  set(c_string "const char*")
  set(c_void void)
  set(page_declarations "")
  set(glue "")
  set(module_declarations "")
  set(exports "")
  set(section "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^interface (PageCalls|ModuleCalls) {$")
      set(section ${CMAKE_MATCH_1})
      continue()
    elseif(line STREQUAL "}")
      set(section "")
      continue()
    elseif(section STREQUAL "" OR line MATCHES "^ *(//.*)?$")
      continue()
    endif()
    set(member "^  ([a-z][A-Za-z0-9_]*)\\(([^()]*)\\): ")
    set(type "(void|int|double|boolean|address)")
    if(line MATCHES "${member}Promise<${type}><semicolon>$")
      set(async ON)
    elseif(line MATCHES "${member}${type}<semicolon>$")
      set(async OFF)
    else()
      message(FATAL_ERROR "${declarations}:${number}: not a member `name(parameter: type, ...): "
                          "type;` of plain types: ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(parameters "${CMAKE_MATCH_2}")
    set(returns ${CMAKE_MATCH_3})
    set(c_parameters "")
    set(js_arguments "")
    if(NOT parameters STREQUAL "")
      string(REPLACE ", " ";" parameters "${parameters}")
      foreach(parameter IN LISTS parameters)
        if(NOT parameter MATCHES "^([a-z][A-Za-z0-9]*): (int|double|boolean|string)$")
          message(FATAL_ERROR "${declarations}:${number}: not a parameter `name: type` of a "
                              "plain type: ${parameter}")
        endif()
        list(APPEND c_parameters "${c_${CMAKE_MATCH_2}} ${CMAKE_MATCH_1}")
        if(CMAKE_MATCH_2 STREQUAL "string")
          list(APPEND js_arguments "UTF8ToString(${CMAKE_MATCH_1})")
        elseif(CMAKE_MATCH_2 STREQUAL "boolean")
          list(APPEND js_arguments "${CMAKE_MATCH_1} !== 0")
        else()
          list(APPEND js_arguments "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endif()
    list(JOIN c_parameters ", " c_parameters)
    list(JOIN js_arguments ", " js_arguments)
    if(section STREQUAL "ModuleCalls")
      if(async)
        message(FATAL_ERROR "${declarations}:${number}: an entry point returns no Promise")
      endif()
      string(APPEND module_declarations "${c_${returns}} ${name}(${c_parameters});\n")
      list(APPEND exports _${name})
      continue()
    endif()
    string(REGEX REPLACE "([A-Z])" "_\\1" c_name "${name}")
    string(TOLOWER "page_${c_name}" c_name)
    set(c_returns "${c_${returns}}")
    set(js_call "Module.page.${name}(${js_arguments})")
    if(async)
      set(js_call "(await ${js_call})")
      set(macro EM_ASYNC_JS)
      # The name under which emscripten imports an asynchronous call.
      set(import_name __asyncjs__${c_name})
    else()
      set(macro EM_JS)
      set(import_name ${c_name})
    endif()
    if(returns STREQUAL "void")
      set(body "${js_call};")
    elseif(returns STREQUAL "boolean")
      set(body "return ${js_call} ? 1 : 0;")
    else()
      set(body "return ${js_call};")
    endif()
    string(APPEND page_declarations
           "${c_returns} ${c_name}(${c_parameters}) EM_IMPORT(${import_name});\n")
    string(APPEND glue "${macro}(${c_returns}, ${c_name}, (${c_parameters}), { ${body} });\n")
  endforeach()
  if(page_declarations STREQUAL "" OR module_declarations STREQUAL "")
    message(FATAL_ERROR "${declarations}: no interface PageCalls or ModuleCalls")
  endif()
  set(made "// Made by web/bridge.cmake from web/page/bridge.d.ts: edit that file instead.\n")
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT
"${made}#pragma once

#include <emscripten.h>

extern \"C\" {

// What the module calls on the page.
${page_declarations}
// The module's entry points.
${module_declarations}
}  // extern \"C\"
")
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT
"${made}#include <emscripten.h>

${glue}")
  list(JOIN exports "," exports)
  set(${exports_var} ${exports} PARENT_SCOPE)
endfunction()
