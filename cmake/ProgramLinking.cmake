# The two programs as users run them, in every build: `make run`, the tests and benchmarks, the
# package. The linker leaves out every section no call reaches (most of the static C++ library:
# its text shrinks from 1.4 MB to 0.4 MB) and packs the relative relocations (DT_RELR), so that
# the loader applies them from a few hundred bytes instead of 90 KB; the debug information goes
# into PROGRAM.debug beside the program, which names it for the debugger and loads none of it.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ZARNOBEL_LINKER_PACKS_RELOCATIONS)

function(zarnobel_as_users_run_it target)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
    if(ZARNOBEL_LINKER_PACKS_RELOCATIONS)
        target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
    # The sanitizers' reports read the program's own debug information.
    if(ZARNOBEL_SANITIZE OR ZARNOBEL_FUZZ OR NOT CMAKE_OBJCOPY)
        return()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
                $<TARGET_FILE_NAME:${target}>.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-debug
                --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
                $<TARGET_FILE_NAME:${target}>
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        VERBATIM)
endfunction()
