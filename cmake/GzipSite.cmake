# Writes FILE.gz next to every page file of SITE (cmake -DSITE=dir -P GzipSite.cmake), so the
# server can send the compressed copy.
file(GLOB files "${SITE}/*.html" "${SITE}/*.js" "${SITE}/*.css" "${SITE}/*.wasm" "${SITE}/*.data")
foreach(f ${files})
  execute_process(COMMAND gzip -9 -n -k -f "${f}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${f}")
  endif()
endforeach()

# The sizes of the big files, for the page's loading bar (the served copies may be gzipped).
set(sizes "")
foreach(name ragbots.wasm ragbots.data)
  if(EXISTS "${SITE}/${name}")
    file(SIZE "${SITE}/${name}" n)
    string(APPEND sizes "${sep}\"${name}\": ${n}")
    set(sep ", ")
  endif()
endforeach()
file(WRITE "${SITE}/files.json" "{${sizes}}\n")
