# Finishes the site in SITE (cmake -DSITE=dir -DWORKER=web/sw.js -P GzipSite.cmake): the sizes
# of the big files for the page's loading bar (files.json), the service worker written from
# its template WORKER with the build's digest and the list of files to keep offline, and FILE.gz
# next to every text and program file, so the server can send the compressed copy. Run again
# on a changed site, it gives the new digest.
cmake_minimum_required(VERSION 3.25)
set(sizes "")
set(sep "")
foreach(name ragbots.wasm ragbots.data)
  if(EXISTS "${SITE}/${name}")
    file(SIZE "${SITE}/${name}" n)
    string(APPEND sizes "${sep}\"${name}\": ${n}")
    set(sep ", ")
  endif()
endforeach()
file(WRITE "${SITE}/files.json" "{${sizes}}\n")

# The digest covers every file the worker keeps: their names and contents.
file(GLOB kept RELATIVE "${SITE}" "${SITE}/*")
list(FILTER kept EXCLUDE REGEX "(\\.gz|^sw\\.js)$")
list(SORT kept)
set(listing "")
set(names "")
foreach(name ${kept})
  if(NOT IS_DIRECTORY "${SITE}/${name}")
    file(SHA256 "${SITE}/${name}" hash)
    string(APPEND listing "${name} ${hash}\n")
    list(APPEND names "'${name}'")
  endif()
endforeach()
string(SHA256 digest "${listing}")
string(SUBSTRING "${digest}" 0 16 BUILD)
list(JOIN names ", " FILES)
set(FILES "[${FILES}]")
file(READ "${WORKER}" worker)
string(REPLACE "@BUILD@" "${BUILD}" worker "${worker}")
string(REPLACE "@FILES@" "${FILES}" worker "${worker}")
file(WRITE "${SITE}/sw.js" "${worker}")

file(GLOB files "${SITE}/*.html" "${SITE}/*.js" "${SITE}/*.css" "${SITE}/*.json"
     "${SITE}/*.webmanifest" "${SITE}/*.wasm" "${SITE}/*.data")
foreach(f ${files})
  execute_process(COMMAND gzip -9 -n -k -f "${f}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${f}")
  endif()
endforeach()
