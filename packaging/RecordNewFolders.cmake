# Runs at the start of an install: notes DESTDIR, which the install manifest leaves out, and
# every destination folder, and every parent of one, that does not exist yet, so that the
# uninstall removes the files where they landed and the folders this install created and no
# other. Reads ZARNOBEL_INSTALL_FOLDERS (relative to the prefix) and ZARNOBEL_INSTALL_RECORD.
# CPack's installs into its own staging folder are no install to undo.
get_property(role GLOBAL PROPERTY CMAKE_ROLE)
if(role STREQUAL "CPACK")
    return()
endif()

set(destination_root "$ENV{DESTDIR}")
set(recorded_folders "")
if(EXISTS "${ZARNOBEL_INSTALL_RECORD}")
    include("${ZARNOBEL_INSTALL_RECORD}")
    if(NOT recorded_destination_root STREQUAL destination_root)
        set(recorded_folders "")  # a new place: its own record
    endif()
endif()
foreach(folder IN LISTS ZARNOBEL_INSTALL_FOLDERS)
    set(path "${destination_root}${CMAKE_INSTALL_PREFIX}/${folder}")
    while(NOT EXISTS "${path}" AND NOT path STREQUAL destination_root AND NOT path STREQUAL "/")
        list(APPEND recorded_folders "${path}")
        get_filename_component(path "${path}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES recorded_folders)
file(WRITE "${ZARNOBEL_INSTALL_RECORD}"
     "set(recorded_destination_root [==[${destination_root}]==])\n"
     "set(recorded_folders [==[${recorded_folders}]==])\n")
