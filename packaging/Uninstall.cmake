# `make uninstall`: removes the files the last install wrote (its manifest, under the DESTDIR it
# used), then the folders it created (deepest first), each only where it is empty by then.
if(NOT EXISTS "${MANIFEST}" OR NOT EXISTS "${INSTALL_RECORD}")
    message(FATAL_ERROR "Nothing to uninstall: no install recorded in ${MANIFEST}.")
endif()
include("${INSTALL_RECORD}")
file(STRINGS "${MANIFEST}" files)
foreach(file IN LISTS files)
    set(path "${recorded_destination_root}${file}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
    endif()
endforeach()

list(SORT recorded_folders ORDER DESCENDING)  # a folder sorts after its parent
foreach(folder IN LISTS recorded_folders)
    if(IS_DIRECTORY "${folder}")
        file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
        if(left STREQUAL "")
            message(STATUS "Removing ${folder}/")
            file(REMOVE_RECURSE "${folder}")  # empty, as just checked
        endif()
    endif()
endforeach()
file(REMOVE "${MANIFEST}" "${INSTALL_RECORD}")
