# What an install puts on the system: the program, its menu entry, icon, AppStream metadata and
# man page, and (unless a distribution's package brings its own) the copyright and licence.
# Debian's package (debian/rules) installs the program into games/ and leaves the licence to
# debian/copyright.
option(KVARIL_INSTALL_LICENSE
       "Install the copyright and licence files into the documentation directory" ON)

set(kvaril_id io.github.kvaril.Kvaril)
set(kvaril_data ${PROJECT_SOURCE_DIR}/data)
install(TARGETS kvaril RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${kvaril_data}/${kvaril_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kvaril_data}/kvaril.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${kvaril_data}/${kvaril_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Uncompressed: man reads it so, and a package's tools compress it their own way.
install(FILES ${kvaril_data}/kvaril.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(KVARIL_INSTALL_LICENSE)
  install(FILES ${kvaril_data}/copyright ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
