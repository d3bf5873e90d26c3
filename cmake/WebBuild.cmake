# The browser build, configured with emscripten's emcmake: the core, the sections, the picture and
# the web edge compiled to WebAssembly, and the static site of build-web/site/ around them. The
# font is generated on the host as in the native build. No threads: Asyncify turns the program's
# waits into suspensions of the page, and -fexceptions keeps the program's exceptions (the wasm
# exception proposal does not go through Asyncify's pass in this emscripten).

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# wasm-ld takes whole archives as GNU ld does.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

include(cmake/PictureFont.cmake)
include(cmake/Layers.cmake)
zarnobel_platform_free_layers()
zarnobel_layer(web USES sound picture)

set(ZARNOBEL_SITE "${PROJECT_BINARY_DIR}/site")
add_executable(zarnobel-web src/app/WebMain.cpp)
target_link_libraries(zarnobel-web PRIVATE zarnobel_session zarnobel_web)
set_target_properties(zarnobel-web PROPERTIES OUTPUT_NAME zarnobel-core SUFFIX ".js"
                                              RUNTIME_OUTPUT_DIRECTORY "${ZARNOBEL_SITE}")
target_link_options(zarnobel-web PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE -sEXPORT_NAME=createZarnobel -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_zarnobelRun -sEXPORTED_RUNTIME_METHODS=ccall,FS
    -sALLOW_MEMORY_GROWTH)

# The page's own files, and the shipped recipes, which the page hands the program at every start.
file(GLOB ZARNOBEL_PAGE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/web/site/*")
set(service_worker_template "${PROJECT_SOURCE_DIR}/src/web/site/sw.js")
list(REMOVE_ITEM ZARNOBEL_PAGE_FILES "${service_worker_template}")
set(site_files "")
foreach(file IN LISTS ZARNOBEL_PAGE_FILES ITEMS "${PROJECT_SOURCE_DIR}/data/recipe.lst")
    get_filename_component(name "${file}" NAME)
    add_custom_command(OUTPUT "${ZARNOBEL_SITE}/${name}"
                       COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${ZARNOBEL_SITE}/${name}"
                       DEPENDS "${file}" VERBATIM)
    list(APPEND site_files "${ZARNOBEL_SITE}/${name}")
endforeach()

# The icons of the page and of the installed app, drawn from the desktop icon at whole scales so
# that every pixel of the drawing stays a square; the maskable one has room around the drawing
# for the round and rounded masks of the launchers.
find_program(ZARNOBEL_CONVERT convert REQUIRED)
set(icon_drawing "${PROJECT_SOURCE_DIR}/packaging/icons/zarnobel.xpm")
function(zarnobel_site_icon name size canvas background)
    add_custom_command(OUTPUT "${ZARNOBEL_SITE}/${name}"
                       COMMAND "${ZARNOBEL_CONVERT}" "${icon_drawing}" -filter point
                               -resize "${size}x${size}" -background "${background}" -gravity center
                               -extent "${canvas}x${canvas}" -strip "PNG32:${ZARNOBEL_SITE}/${name}"
                       DEPENDS "${icon_drawing}" VERBATIM)
    set(site_files ${site_files} "${ZARNOBEL_SITE}/${name}" PARENT_SCOPE)
endfunction()
zarnobel_site_icon(zarnobel.png 32 32 none)
zarnobel_site_icon(zarnobel-192.png 192 192 none)
zarnobel_site_icon(zarnobel-512.png 512 512 none)
zarnobel_site_icon(zarnobel-maskable-512.png 288 512 black)

# The service worker last, over every other file of the site.
set(site_names zarnobel-core.js zarnobel-core.wasm)
foreach(file IN LISTS site_files)
    get_filename_component(name "${file}" NAME)
    list(APPEND site_names "${name}")
endforeach()
string(REPLACE ";" "\\;" site_names "${site_names}")
add_custom_command(OUTPUT "${ZARNOBEL_SITE}/sw.js"
                   COMMAND "${CMAKE_COMMAND}" "-DSITE=${ZARNOBEL_SITE}"
                           "-DTEMPLATE=${service_worker_template}" "-DFILES=${site_names}"
                           -P "${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake"
                   DEPENDS ${site_files} zarnobel-web "${service_worker_template}"
                           "${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake"
                   COMMENT "Listing the site's files for its service worker" VERBATIM)
add_custom_target(zarnobel_site ALL DEPENDS ${site_files} "${ZARNOBEL_SITE}/sw.js")

# The unit tests of these layers under node, as a portability check; off for the site alone.
option(ZARNOBEL_WEB_UNIT_TESTS "Build the unit tests of the browser build's layers for node" OFF)
if(ZARNOBEL_WEB_UNIT_TESTS)
    include(tests/WebUnitTests.cmake)
endif()
