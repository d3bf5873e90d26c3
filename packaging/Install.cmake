# What `make install` and the Debian package put where: the program, the shipped recipes, the
# man page, the desktop entries and icons, and the documents. Included from the top level.

# Directories come out 0755 whatever the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Everything is the Program component but the bare licence, which the Debian package leaves out:
# its copyright file carries the same text, as Debian wants it.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Program)
set(ZARNOBEL_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(ZARNOBEL_STAGED_DIR "${PROJECT_BINARY_DIR}/packaging")
set(ZARNOBEL_ICON_DIR "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

# Every destination folder, so that the install can note which of them it creates and the
# uninstall can take those away again.
set(ZARNOBEL_INSTALL_FOLDERS
    "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_DATADIR}/zarnobel" "${CMAKE_INSTALL_MANDIR}/man1"
    "${CMAKE_INSTALL_DATADIR}/applications" "${CMAKE_INSTALL_DOCDIR}"
    "${ZARNOBEL_WINDOW_PROGRAM_FOLDER}")

# The man page and the changelog go out compressed, without a time stamp, as Debian wants them.
function(zarnobel_gzip source output)
    add_custom_command(OUTPUT "${output}"
                       COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" "${source}" "${output}"
                       DEPENDS "${source}" VERBATIM)
endfunction()
# The man page names the folder of the installed recipes and the window program, under the
# install prefix.
set(ZARNOBEL_WINDOW_PROGRAM "${CMAKE_INSTALL_FULL_LIBEXECDIR}/zarnobel/zarnobel-window")
configure_file("${PROJECT_SOURCE_DIR}/docs/zarnobel.1.in" "${ZARNOBEL_STAGED_DIR}/zarnobel.1" @ONLY)
zarnobel_gzip("${ZARNOBEL_STAGED_DIR}/zarnobel.1" "${ZARNOBEL_STAGED_DIR}/zarnobel.1.gz")
zarnobel_gzip("${ZARNOBEL_PACKAGING_DIR}/changelog" "${ZARNOBEL_STAGED_DIR}/changelog.gz")
add_custom_target(zarnobel_compressed_docs ALL
                  DEPENDS "${ZARNOBEL_STAGED_DIR}/zarnobel.1.gz"
                          "${ZARNOBEL_STAGED_DIR}/changelog.gz")

# The desktop entries as they are: without Path, the launcher starts the program in the user's
# home folder, where the user's own recipes are found before the shipped ones.
file(GLOB ZARNOBEL_DESKTOP_ENTRIES CONFIGURE_DEPENDS "${ZARNOBEL_PACKAGING_DIR}/*.desktop")

# Icons go to the hicolor folder of their size, read from the PNG header (IHDR at byte 16).
file(GLOB ZARNOBEL_ICONS CONFIGURE_DEPENDS "${ZARNOBEL_PACKAGING_DIR}/icons/*.png")
foreach(icon IN LISTS ZARNOBEL_ICONS)
    file(READ "${icon}" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width_hex)
    string(SUBSTRING "${header}" 8 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    list(APPEND ZARNOBEL_ICON_FOLDERS "${ZARNOBEL_ICON_DIR}/${width}x${height}/apps")
endforeach()
list(APPEND ZARNOBEL_INSTALL_FOLDERS ${ZARNOBEL_ICON_FOLDERS})

# First of all the install rules, so that it sees the folders before any file lands.
install(CODE "set(ZARNOBEL_INSTALL_FOLDERS \"${ZARNOBEL_INSTALL_FOLDERS}\")
set(ZARNOBEL_INSTALL_RECORD \"${PROJECT_BINARY_DIR}/install_record.cmake\")
include(\"${ZARNOBEL_PACKAGING_DIR}/RecordNewFolders.cmake\")")

install(TARGETS zarnobel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS zarnobel-window RUNTIME DESTINATION "${ZARNOBEL_WINDOW_PROGRAM_FOLDER}")
# A stripped install (the package's) also drops the compiler's notes, as Debian's own strip does.
foreach(program "${CMAKE_INSTALL_BINDIR}/zarnobel" "${ZARNOBEL_WINDOW_PROGRAM_FOLDER}/zarnobel-window")
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()")
endforeach()
foreach(icon folder IN ZIP_LISTS ZARNOBEL_ICONS ZARNOBEL_ICON_FOLDERS)
    install(FILES "${icon}" DESTINATION "${folder}" RENAME zarnobel.png)
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/data/recipe.lst" DESTINATION "${CMAKE_INSTALL_DATADIR}/zarnobel")
install(FILES "${ZARNOBEL_STAGED_DIR}/zarnobel.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES ${ZARNOBEL_DESKTOP_ENTRIES} DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
file(GLOB ZARNOBEL_PROVENANCE_NOTES CONFIGURE_DEPENDS "${ZARNOBEL_PACKAGING_DIR}/*provenance*")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT License)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${ZARNOBEL_PACKAGING_DIR}/copyright"
              "${ZARNOBEL_STAGED_DIR}/changelog.gz" ${ZARNOBEL_PROVENANCE_NOTES}
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

add_custom_target(uninstall
    COMMAND "${CMAKE_COMMAND}" "-DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt"
            "-DINSTALL_RECORD=${PROJECT_BINARY_DIR}/install_record.cmake"
            -P "${ZARNOBEL_PACKAGING_DIR}/Uninstall.cmake"
    VERBATIM)
