# Where `cmake --install build --prefix P` puts the game: the program in P/bin, its data in
# P/share/vornak, and the desktop's entry, icons, software-centre description and manual page where
# Linux desktops look for them. Another program adds its own install(TARGETS ...) beside these.
include(GNUInstallDirs)

set(VORNAK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)

install(TARGETS vornak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vornak COMPONENT game)

install(FILES ${VORNAK_PACKAGING_DIR}/vornak.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${VORNAK_PACKAGING_DIR}/vornak.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
configure_file(${VORNAK_PACKAGING_DIR}/vornak.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/vornak.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/vornak.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)

# The icon: the hand-drawn SVG, and the fixed sizes rendered from it at build time.
install(FILES ${VORNAK_PACKAGING_DIR}/vornak.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT game)
find_program(VORNAK_RSVG_CONVERT rsvg-convert)
if(NOT VORNAK_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the icon's PNG sizes: install librsvg2-bin (scripts/install-deps.sh does)")
endif()
set(VORNAK_ICON_PNGS)
foreach(size 128 256)
  set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/vornak.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
                     COMMAND ${VORNAK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VORNAK_PACKAGING_DIR}/vornak.svg
                     DEPENDS ${VORNAK_PACKAGING_DIR}/vornak.svg
                     COMMENT "Rendering the ${size} px icon" VERBATIM)
  list(APPEND VORNAK_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
add_custom_target(vornak_icons ALL DEPENDS ${VORNAK_ICON_PNGS})
