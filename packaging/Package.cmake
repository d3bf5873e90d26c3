# `make package`: the Debian package, built by CPack from the install rules. Its dependencies
# come from dpkg-shlibdeps over the installed programs, but for ALSA's library, which the speaker
# loads itself as it opens the device, so no program names it: its dependency is written here,
# with the lowest version that serves every function the speaker calls.
set(ZARNOBEL_MAINTAINER
    "The Zarnobel developers <maintainers@users.noreply.c-seed-29a7d566.example>"
    CACHE STRING "The package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarnobel)
set(CPACK_PACKAGE_VENDOR "The Zarnobel developers")
set(CPACK_PACKAGE_CONTACT "${ZARNOBEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive reference for beginning home brewers")
set(CPACK_PACKAGE_DESCRIPTION "\
Zarnobel teaches how to brew beer at home. It runs full-screen in an 80 by
25 color text terminal and is driven by single key presses: the supplies
(malts, hops, yeasts, sugars, flavorings, additives, finings), the brewing
equipment, recipes paged from a plain text file, beer styles, and where to
buy supplies. Each menu answers with a short square-wave tune through ALSA.

Choice 3 reads recipe.lst afresh at every visit, from the first of these
folders that has one: the folder the program is started in, then
~/.local/share/zarnobel (XDG_DATA_HOME/zarnobel where that is set), then the
zarnobel folder in each folder of XDG_DATA_DIRS. The shipped recipes are in
${ZARNOBEL_RECIPES_FOLDER}; the option --recipes reads another file.")
# The installed folders must match the ones compiled into the program and its desktop entries.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};zarnobel;Program;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZARNOBEL_MAINTAINER}")
# A reference that teaches a craft; its desktop entries are in the Education category too.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2 (>= 1.0.16)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
