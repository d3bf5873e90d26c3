# Writes the site's service worker, SITE/sw.js, from TEMPLATE: the list FILES of the site's other
# files (and "./", the page by the folder's own address), and a version that is a hash of their
# names and contents and of the template, so that any change of the site is a new cache in the
# browser. Only the files the build makes are listed: a file left in the folder from an older
# build is not.
# cmake -DSITE=folder -DTEMPLATE=sw.js "-DFILES=index.html;..." -P WebServiceWorker.cmake

if(NOT FILES)
    message(FATAL_ERROR "FILES, the site's files, is not set")
endif()
set(names ${FILES})
list(SORT names)

file(SHA256 "${TEMPLATE}" digests)
set(ZARNOBEL_SITE_FILES "'./'")
foreach(name IN LISTS names)
    file(SHA256 "${SITE}/${name}" digest)
    string(APPEND digests "\n${name} ${digest}")
    string(APPEND ZARNOBEL_SITE_FILES ", '${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 ZARNOBEL_SITE_VERSION)

configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
