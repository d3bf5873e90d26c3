# Writes the site's service worker, SITE/sw.js, from TEMPLATE: the list of every other file of the
# folder SITE (and "./", the page by the folder's own address), and a version that is a hash of
# their names and contents and of the template, so that any change of the site is a new cache in
# the browser.
# cmake -DSITE=folder -DTEMPLATE=sw.js -P WebServiceWorker.cmake

file(GLOB names RELATIVE "${SITE}" LIST_DIRECTORIES false "${SITE}/*")
list(REMOVE_ITEM names sw.js)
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
