# The Debian package (scripts/package.sh): vornak_<version>_<arch>.deb from the install rules, its
# dependencies worked out by dpkg-shlibdeps from the libraries the program links.
find_program(VORNAK_DPKG dpkg)
if(VORNAK_DPKG)
  execute_process(COMMAND ${VORNAK_DPKG} --print-architecture OUTPUT_VARIABLE VORNAK_DEB_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(VORNAK_DEB_ARCH amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vornak developers")
set(CPACK_PACKAGE_CONTACT "The Vornak developers <vornak@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "role-playing game played through menu pages")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Pick a monster and fight it; gather items in a backpack and nine equipment slots, upgrade them at "
       "the blacksmith, explore ruins and complete tasks. The whole save can be exported and imported.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vornak.example.org/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "vornak_${PROJECT_VERSION}_${VORNAK_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VORNAK_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not seen by dpkg-shlibdeps: SDL_mixer is loaded when the music starts, and the window's text uses
# the DejaVu font files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, fonts-dejavu-core")
include(CPack)
