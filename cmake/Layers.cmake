# One static library per layer of src/, linked only along the layers' edges of docs/design.md:
# zarnobel_layer(NAME USES <layers> DEVICES <libraries> SOURCES <more sources> EXCLUDE <regexes>)
# builds zarnobel_NAME from src/NAME/*.cpp, but the files the regexes match. A device library links privately, so its headers are found
# only where its edge is built. Each layer also gets a link check, zarnobel_links_NAME, which
# takes every object of the layer with only the layers it may use: a call against the layers
# fails to link there, whether or not a program uses the call.
function(zarnobel_layer layer)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "USES;DEVICES;SOURCES;EXCLUDE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp")
    # The programs' entries are the programs' own.
    list(FILTER sources EXCLUDE REGEX ".*/src/app/(main|WindowMain|WebMain)\\.cpp$")
    foreach(excluded IN LISTS LAYER_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${excluded}")
    endforeach()
    add_library(zarnobel_${layer} STATIC ${sources} ${LAYER_SOURCES})
    target_include_directories(zarnobel_${layer} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    foreach(used IN LISTS LAYER_USES)
        target_link_libraries(zarnobel_${layer} PUBLIC zarnobel_${used})
    endforeach()
    target_link_libraries(zarnobel_${layer} PRIVATE ${LAYER_DEVICES})

    add_executable(zarnobel_links_${layer} "${PROJECT_SOURCE_DIR}/cmake/LinkCheck.cpp")
    target_link_libraries(zarnobel_links_${layer}
                          PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zarnobel_${layer}>")
endfunction()

# The layers free of any platform, the same in the native and the browser build: the core, the
# sections, the session that runs them with one display, and the colour text display's picture
# for every display that draws pixels (its font generated as ZARNOBEL_FONT_SOURCE).
macro(zarnobel_platform_free_layers)
    zarnobel_layer(console)
    zarnobel_layer(sound USES console)
    zarnobel_layer(shell USES console sound)
    zarnobel_layer(library USES shell)
    zarnobel_layer(recipes USES shell)
    zarnobel_layer(session USES library recipes)
    zarnobel_layer(picture USES console SOURCES ${ZARNOBEL_FONT_SOURCE})
endmacro()
