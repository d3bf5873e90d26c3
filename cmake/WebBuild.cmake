# The browser build, configured with emscripten's emcmake: the core, the sections, the picture and
# the web edge compiled to WebAssembly, and the static site of build-web/site/ around them. The
# font is generated on the host as in the native build. No threads: Asyncify turns the program's
# waits into suspensions of the page, and -fexceptions keeps the program's exceptions (the wasm
# exception proposal does not go through Asyncify's pass in this emscripten).

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The site is built for size: -Oz with link-time optimization in place of -O3, for the compiler
# and for the link, whose wasm-opt runs at the same level.
string(REPLACE "-O3" "-Oz -flto" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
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
# Only the functions that can be on the stack while the page has control are instrumented for
# the suspensions (the list says which, and why).
set(suspending_list "${PROJECT_SOURCE_DIR}/cmake/WebSuspendingFunctions.txt")
file(STRINGS "${suspending_list}" suspending_functions REGEX "^[^#]")
list(JOIN suspending_functions "\n" suspending_functions)
set(asyncify_only "${PROJECT_BINARY_DIR}/asyncify-only.txt")
file(CONFIGURE OUTPUT "${asyncify_only}" CONTENT "${suspending_functions}\n" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${suspending_list}")
set_property(TARGET zarnobel-web APPEND PROPERTY LINK_DEPENDS "${asyncify_only}")
# The loader reads only what the page hands it, needs no eval, and decodes text with the
# browser's TextDecoder; emmalloc is the smaller allocator. The memory starts at 1 MiB and grows
# as the program needs: about 1.8 MB at the main menu, most of it the canvas's pixels. The stack
# has 64 KiB, emscripten's own default in its later versions; the browser tests run within it in
# a build with emscripten's stack checks.
target_link_options(zarnobel-web PRIVATE
    "-sASYNCIFY_ONLY=@${asyncify_only}"
    "-sINCOMING_MODULE_JS_API=[instantiateWasm,preRun,onAbort]"
    -sDYNAMIC_EXECUTION=0 -sTEXTDECODER=2 -sMALLOC=emmalloc
    -sINITIAL_MEMORY=1048576 -sTOTAL_STACK=65536)

# The site's scripts are minified with Debian's terser (the loader emscripten writes, and the
# page's own), and the program is optimized once more by wasm-opt until nothing more is gained.
find_program(ZARNOBEL_NODE node REQUIRED)
find_path(ZARNOBEL_NODE_MODULES terser/main.js PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(ZARNOBEL_WASM_OPT wasm-opt REQUIRED)
set(minify "${CMAKE_COMMAND}" -E env "NODE_PATH=${ZARNOBEL_NODE_MODULES}" "${ZARNOBEL_NODE}"
           "${PROJECT_SOURCE_DIR}/cmake/WebMinify.js" "${ZARNOBEL_NODE_MODULES}/terser")
add_custom_command(TARGET zarnobel-web POST_BUILD
                   COMMAND "${ZARNOBEL_WASM_OPT}" -Oz --converge --mvp-features
                           "${ZARNOBEL_SITE}/zarnobel-core.wasm" -o "${ZARNOBEL_SITE}/zarnobel-core.wasm"
                   COMMAND ${minify} "${ZARNOBEL_SITE}/zarnobel-core.js"
                           "${ZARNOBEL_SITE}/zarnobel-core.js"
                   BYPRODUCTS "${ZARNOBEL_SITE}/zarnobel-core.wasm" VERBATIM)

# The page's own files, and the shipped recipes, which the page hands the program at every start.
file(GLOB ZARNOBEL_PAGE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/web/site/*")
set(service_worker_template "${PROJECT_SOURCE_DIR}/src/web/site/sw.js")
list(REMOVE_ITEM ZARNOBEL_PAGE_FILES "${service_worker_template}")
set(site_files "")
foreach(file IN LISTS ZARNOBEL_PAGE_FILES ITEMS "${PROJECT_SOURCE_DIR}/data/recipe.lst")
    get_filename_component(name "${file}" NAME)
    if(name MATCHES "\\.(js|css)$")
        set(put ${minify})
    else()
        set(put "${CMAKE_COMMAND}" -E copy)
    endif()
    add_custom_command(OUTPUT "${ZARNOBEL_SITE}/${name}"
                       COMMAND ${put} "${file}" "${ZARNOBEL_SITE}/${name}"
                       DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/WebMinify.js" VERBATIM)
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

# The service worker last, over every other file of the site, minified as the other scripts.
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
                   COMMAND ${minify} "${ZARNOBEL_SITE}/sw.js" "${ZARNOBEL_SITE}/sw.js"
                   DEPENDS ${site_files} zarnobel-web "${service_worker_template}"
                           "${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake"
                   COMMENT "Listing the site's files for its service worker" VERBATIM)

# Each file of the site also compressed beside it, file.gz (and file.br where the build has
# brotli), for a host that sends a compressed file as it is kept (nginx's gzip_static, for one).
find_program(ZARNOBEL_GZIP gzip REQUIRED)
find_program(ZARNOBEL_BROTLI brotli)
set(site_compressed "")
foreach(file IN LISTS site_files ITEMS "${ZARNOBEL_SITE}/sw.js" "${ZARNOBEL_SITE}/zarnobel-core.js"
                                       "${ZARNOBEL_SITE}/zarnobel-core.wasm")
    set(outputs "${file}.gz")
    set(commands COMMAND "${ZARNOBEL_GZIP}" -9 -n -k -f "${file}")
    if(ZARNOBEL_BROTLI)
        list(APPEND outputs "${file}.br")
        list(APPEND commands COMMAND "${ZARNOBEL_BROTLI}" -q 11 -k -f "${file}")
    endif()
    # Both tools give the copy its file's time; the build goes by when it was made.
    add_custom_command(OUTPUT ${outputs} ${commands} COMMAND "${CMAKE_COMMAND}" -E touch ${outputs}
                       DEPENDS "${file}" zarnobel-web VERBATIM)
    list(APPEND site_compressed ${outputs})
endforeach()
add_custom_target(zarnobel_site ALL DEPENDS ${site_files} "${ZARNOBEL_SITE}/sw.js" ${site_compressed})

# The unit tests of these layers under node, as a portability check; off for the site alone.
option(ZARNOBEL_WEB_UNIT_TESTS "Build the unit tests of the browser build's layers for node" OFF)
if(ZARNOBEL_WEB_UNIT_TESTS)
    include(tests/WebUnitTests.cmake)
endif()
