# Dependencies of the browser build (Emscripten). The web has no SQLite (the prefs live in the
# browser's storage) and no command line; Bullet's core libraries come from scripts/web-bullet,
# which builds Debian's own Bullet source for wasm into a cache under build/.
set(RAGBOTS_WEB_BULLET "${PROJECT_SOURCE_DIR}/build/wasm-bullet/install"
    CACHE PATH "Bullet built for wasm (scripts/web-bullet)")
if(NOT EXISTS "${RAGBOTS_WEB_BULLET}/.complete")
  message(FATAL_ERROR "Bullet for wasm not found in ${RAGBOTS_WEB_BULLET}: run scripts/web-bullet "
                      "(scripts/build-web does)")
endif()

# Exceptions stay: components report missing references by throwing and the scene catches them,
# and the scene, settings and script loaders catch the JSON parser's errors. Wasm's own
# exception handling is smaller and faster than emulating it in JavaScript. RTTI stays too:
# the engine and the game use dynamic_cast.
add_compile_options(-fwasm-exceptions)
# Emscripten 3.1.6's libc++ lacks <coroutine> and floating-point to_chars; cmake/web-include
# supplies them (clang 14 then warns that the coroutine types are the experimental ones).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# Optimised across the game and Bullet (scripts/web-bullet builds it with -flto too): about 6 %
# faster steps and a slightly smaller program. No -msimd128: it changes the simulation's results.
add_compile_options(-flto)
add_link_options(-flto)
# Two wasm features every browser with wasm exceptions has: memory.copy and memory.fill for
# memcpy and memset, and float-to-int conversions without a range check around each. Neither
# changes a result of the simulation; about 2 % faster steps. scripts/web-bullet uses them too.
add_compile_options(-mbulk-memory -mnontrapping-fptoint)
add_link_options(-mbulk-memory -mnontrapping-fptoint)

# pkg-config looks only at Emscripten's own folder (the preset sets PKG_CONFIG_LIBDIR), so no
# host library is picked up.
find_package(PkgConfig REQUIRED)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${RAGBOTS_WEB_BULLET}/include/bullet"
  INTERFACE_LINK_LIBRARIES
    "${RAGBOTS_WEB_BULLET}/lib/libBulletDynamics.a;${RAGBOTS_WEB_BULLET}/lib/libBulletCollision.a;${RAGBOTS_WEB_BULLET}/lib/libLinearMath.a")

# Header-only libraries from Debian's packages (nlohmann-json, stb), seen through a folder of
# links so the compiler does not search the host's whole /usr/include.
set(RAGBOTS_HOST_HEADERS "${PROJECT_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${RAGBOTS_HOST_HEADERS}")
foreach(dir nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} not found: run scripts/bootstrap")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${RAGBOTS_HOST_HEADERS}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${RAGBOTS_HOST_HEADERS}")
# One thread: the browser build runs without pthreads.
add_library(Threads::Threads INTERFACE IMPORTED)
