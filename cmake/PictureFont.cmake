# The picture's font, generated at build time from the VGA BIOS ROM images of the installed Debian
# package vgabios. Defines ZARNOBEL_FONT_SOURCE, the generated C++ file.

set(ZARNOBEL_VGABIOS_ROMS "" CACHE STRING
    "VGA BIOS ROM images to take the window's font from (default: those of the vgabios package)")

if(NOT ZARNOBEL_VGABIOS_ROMS)
    execute_process(COMMAND dpkg-query -L vgabios
                    OUTPUT_VARIABLE vgabios_files RESULT_VARIABLE vgabios_missing
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(vgabios_missing)
        message(FATAL_ERROR "The window's font comes from the Debian package vgabios, which is not "
                            "installed: run `make setup` or `sudo apt-get install vgabios`.")
    endif()
    string(REPLACE "\n" ";" vgabios_files "${vgabios_files}")
    # The standard VGA BIOS first; the others hold the same font.
    set(roms "")
    foreach(file IN LISTS vgabios_files)
        if(file MATCHES "/vgabios\\.bin$")
            list(PREPEND roms "${file}")
        elseif(file MATCHES "/vgabios[^/]*\\.bin$" AND NOT IS_SYMLINK "${file}")
            list(APPEND roms "${file}")
        endif()
    endforeach()
    if(NOT roms)
        message(FATAL_ERROR "The Debian package vgabios holds no ROM image (*.bin) to take the "
                            "window's font from: reinstall it.")
    endif()
    set(ZARNOBEL_VGABIOS_ROMS "${roms}" CACHE STRING "" FORCE)
endif()

set(ZARNOBEL_FONT_SOURCE "${PROJECT_BINARY_DIR}/generated/picture/VgaFont.cpp")
add_custom_command(
    OUTPUT "${ZARNOBEL_FONT_SOURCE}"
    COMMAND "${CMAKE_COMMAND}" "-DROMS=${ZARNOBEL_VGABIOS_ROMS}"
            "-DOUTPUT=${ZARNOBEL_FONT_SOURCE}" -P "${CMAKE_CURRENT_LIST_DIR}/VgaFont.cmake"
    DEPENDS ${ZARNOBEL_VGABIOS_ROMS} "${CMAKE_CURRENT_LIST_DIR}/VgaFont.cmake"
    COMMENT "Taking the window's font from the vgabios package"
    VERBATIM)
