# Checks which way the includes of src/ point: cmake -DSOURCE_ROOT=<folder holding src> -P this.
# The core (console, sound) includes no device, terminal or thread header and nothing above it;
# the sections (shell below library and recipes) never include the session or an edge; the
# session (the main menu, the screens' run, the options) includes the sections and the core, never
# an edge or the programs' entries; each edge (terminal, audio, window, web) includes only the
# core and itself, and the window and the web the picture too; the picture includes only the
# console core and no device header; posix, the edges' shared POSIX helpers, includes nothing of
# the project, and only terminal and audio include it; app may include every folder.
# A project include names its folder. Every wrong include is listed.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_ROOT)
    message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()

set(core_folders console sound)
set(section_folders shell library recipes)
set(edge_folders terminal audio window web)
set(project_folders ${core_folders} picture posix ${section_folders} session ${edge_folders} app)

# System headers that tie code to the terminal, a sound device, a window or threads.
set(device_headers
    "unibilium\\.h" "alsa/.*" "SDL.*" "termios\\.h" "sys/ioctl\\.h" "poll\\.h" "unistd\\.h"
    "fcntl\\.h" "signal\\.h" "csignal" "thread" "pthread\\.h" "emscripten.*")

# The project folders each kind of folder may include.
set(allowed_console ${core_folders})
set(allowed_sound ${core_folders})
set(allowed_shell ${core_folders} shell)
set(allowed_library ${core_folders} shell library)
set(allowed_recipes ${core_folders} shell recipes)
set(allowed_session ${core_folders} ${section_folders} session)
foreach(edge ${edge_folders})
    set(allowed_${edge} ${core_folders} ${edge})
endforeach()
set(allowed_picture console picture)
list(APPEND allowed_window picture)
list(APPEND allowed_web picture)
# POSIX helpers shared by the terminal and audio edges; they include nothing of the project.
set(allowed_posix posix)
list(APPEND allowed_terminal posix)
list(APPEND allowed_audio posix)
set(allowed_app ${project_folders})

set(violations 0)
foreach(folder ${project_folders})
    file(GLOB_RECURSE sources "${SOURCE_ROOT}/src/${folder}/*.h" "${SOURCE_ROOT}/src/${folder}/*.cpp")
    foreach(source ${sources})
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${source}")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
            set(wrong "")
            string(REGEX MATCH "^[A-Za-z]+" top "${header}")
            # A project header in quotes, or in angle brackets where src/ holds it (the
            # system's <sound/asound.h> is no project header).
            set(project_header OFF)
            if(header MATCHES "/" AND top IN_LIST project_folders)
                if(line MATCHES "\"" OR EXISTS "${SOURCE_ROOT}/src/${header}")
                    set(project_header ON)
                endif()
            endif()
            if(project_header)
                if(NOT top IN_LIST allowed_${folder})
                    set(wrong "src/${folder} may not include src/${top}")
                endif()
            elseif(folder IN_LIST core_folders OR folder STREQUAL "picture")
                set(who "the core")
                if(folder STREQUAL "picture")
                    set(who "the picture")
                endif()
                foreach(pattern ${device_headers})
                    if(header MATCHES "^${pattern}$")
                        set(wrong "${who} includes no device or thread header")
                    endif()
                endforeach()
            endif()
            if(NOT wrong AND NOT header MATCHES "/" AND line MATCHES "\"")
                set(wrong "a project include names its folder")
            endif()
            if(wrong)
                message("${shown}: #include ${header}: ${wrong}")
                math(EXPR violations "${violations} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "layout check: ${violations} includes point the wrong way")
endif()
message("layout check: every include points down")
