# The layering, enforced by the build (what each layer may see is cmake/layer_rules.cmake):
# - each layer's library compiles with an include root of its own, a folder of the build tree
#   that holds links to the folders the layer sees and no others, so that an include of a layer
#   above or beside it is a missing file for the compiler;
# - before a layer compiles, cmake/check_includes.cmake reads every include in its folder and
#   fails the build on one that points up or aside (also through "..", an absolute path or a
#   macro) or names a system header or toolkit the layer may not include, naming the file,
#   the line, the include and the rule;
# - at configure time, the toolkit-free layers link no window toolkit and each front end none
#   but its own, directly or through another library.
include(${CMAKE_CURRENT_LIST_DIR}/layer_rules.cmake)

# The include checks of all layers, built before anything else (target kvaril_includes); a
# layer's library waits for its own. The front ends' folders are checked in every build, also
# where another front end or none is built: their includes are plain text.
set(kvaril_layer_checks "")
foreach(layer IN LISTS KVARIL_LAYERS)
  list(TRANSFORM KVARIL_SOURCE_PATTERNS PREPEND ${PROJECT_SOURCE_DIR}/${layer}/ OUTPUT_VARIABLE globs)
  file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS ${globs})
  set(stamp ${PROJECT_BINARY_DIR}/layers/${layer}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${layer_sources} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
            ${PROJECT_SOURCE_DIR}/cmake/layer_rules.cmake
    COMMENT "Checking the includes of ${layer}/" VERBATIM)
  add_custom_target(kvaril_${layer}_includes DEPENDS ${stamp})
  list(APPEND kvaril_layer_checks kvaril_${layer}_includes)
endforeach()
add_custom_target(kvaril_includes ALL DEPENDS ${kvaril_layer_checks})

# TARGET is code of LAYER: it compiles with the layer's include root (and so do the targets
# that link it, which are above it), after the layer's include check.
function(kvaril_layer target layer)
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS KVARIL_PROJECT_FOLDERS)
    if(folder IN_LIST KVARIL_SEES_${layer})
      if(NOT IS_SYMLINK ${root}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
      endif()
    elseif(IS_SYMLINK ${root}/${folder})
      # A folder the layer saw in an older configuration: the link goes, never what it names.
      file(REMOVE ${root}/${folder})
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  add_dependencies(${target} kvaril_${layer}_includes)
endfunction()

# Every library that TARGET links, directly or through another library, with its link options
# that name a library (-lNAME, --js-library). What the front end's own toolkit links in turn
# (Qt's OpenGL, say) is the toolkit's own business, and not followed.
function(kvaril_collect_links target frontend out)
  set(seen ${${out}})
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES LINK_OPTIONS INTERFACE_LINK_OPTIONS)
    get_target_property(links ${target} ${property})
    if(links)
      foreach(link IN LISTS links)
        if(property MATCHES "OPTIONS" AND NOT link MATCHES "^(-l|--js-library)")
          continue()
        endif()
        if(NOT link IN_LIST seen)
          list(APPEND seen ${link})
          kvaril_toolkit_of_library("${link}" toolkit)
          if(TARGET ${link} AND NOT (toolkit AND toolkit STREQUAL "${KVARIL_TOOLKIT_${frontend}}"))
            kvaril_collect_links(${link} ${frontend} seen)
          endif()
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The toolkit a library's name (a target, -lNAME, a file) belongs to, or "".
function(kvaril_toolkit_of_library link out)
  string(TOLOWER "${link}" link)
  # Qt6::Widgets, $<LINK_ONLY:SDL2::SDL2>, /usr/lib/libgtk-4.so, -lX11: the names in it.
  string(REGEX REPLACE "[^a-z0-9_.+-]+" ";" names "${link}")
  foreach(name IN LISTS names)
    string(REGEX REPLACE "^-l" "" name "${name}")
    string(REGEX REPLACE "^lib" "" name "${name}")
    string(REGEX REPLACE "\\.(so[.0-9]*|a|lib|dll|dylib)$" "" name "${name}")
    foreach(toolkit IN LISTS KVARIL_TOOLKITS)
      if(name MATCHES "${KVARIL_TOOLKIT_LIBRARIES_${toolkit}}")
        set(${out} ${toolkit} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The TARGETS link no window toolkit but FRONTEND's (none for the toolkit-free layers).
function(kvaril_check_links frontend)
  foreach(target IN LISTS ARGN)
    set(all "")
    kvaril_collect_links(${target} ${frontend} all)
    foreach(link IN LISTS all)
      kvaril_toolkit_of_library("${link}" toolkit)
      if(toolkit AND NOT toolkit STREQUAL "${KVARIL_TOOLKIT_${frontend}}")
        if(frontend STREQUAL "none")
          message(FATAL_ERROR "${target} must not link a window toolkit, but links ${link} "
                              "(${toolkit})")
        else()
          message(FATAL_ERROR "${target} of the front end ${frontend}/ may link no toolkit but "
                              "${KVARIL_TOOLKIT_${frontend}}, and links ${link} (${toolkit})")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

function(kvaril_check_toolkit_free)
  kvaril_check_links(none ${ARGN})
endfunction()
