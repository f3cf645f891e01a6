# The Windows packages: a portable zip of kvaril.exe and an NSIS installer. Both are built by
# the target windows_packages into the build tree's top. Beside the program both hold its
# licence and the notices of the mingw-w64 and GCC runtime parts linked into it.
find_program(KVARIL_MAKENSIS makensis)
find_program(KVARIL_ZIP zip)
find_program(KVARIL_STRIP NAMES x86_64-w64-mingw32-strip)
set(KVARIL_VERSION4 "${PROJECT_VERSION}.11")
set(zip_file ${PROJECT_BINARY_DIR}/kvaril-${PROJECT_VERSION}-windows-x64.zip)
set(installer ${PROJECT_BINARY_DIR}/kvaril-${PROJECT_VERSION}-setup-x64.exe)
set(stage ${PROJECT_BINARY_DIR}/stage)
if(KVARIL_MAKENSIS AND KVARIL_ZIP AND KVARIL_STRIP)
  add_custom_command(
    OUTPUT ${zip_file} ${installer}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Kvaril
    COMMAND ${KVARIL_STRIP} -o ${stage}/Kvaril/kvaril.exe $<TARGET_FILE:kvaril>
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/Kvaril/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/win32/THIRD-PARTY-NOTICES.txt
            ${stage}/Kvaril/THIRD-PARTY-NOTICES.txt
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${KVARIL_ZIP} -q -r -X ${zip_file} Kvaril
    COMMAND ${KVARIL_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION4=${KVARIL_VERSION4}
            -DSTAGE=${stage}/Kvaril -DICON=${PROJECT_BINARY_DIR}/win32/pictures/kvaril.ico
            -DOUTFILE=${installer} ${PROJECT_SOURCE_DIR}/win32/installer.nsi
    DEPENDS kvaril ${PROJECT_SOURCE_DIR}/win32/installer.nsi ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/win32/THIRD-PARTY-NOTICES.txt
    VERBATIM)
  add_custom_target(windows_packages ALL DEPENDS ${zip_file} ${installer})
else()
  message(STATUS "makensis, zip or the mingw-w64 strip missing: no Windows packages")
endif()
