# The browser build (emcmake): the libraries come prebuilt from scripts/web_deps.sh's prefix, named by
# CURBSIDE_WEB_DEPS, under the same target names the desktop build finds on the system.
if(NOT CURBSIDE_WEB_DEPS)
  message(FATAL_ERROR "CURBSIDE_WEB_DEPS must name the prefix that scripts/web_deps.sh filled")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${CURBSIDE_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${CURBSIDE_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} ${CURBSIDE_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${CURBSIDE_WEB_DEPS}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CURBSIDE_WEB_DEPS}/include)
# Pages without cross-origin isolation have no threads: background scene loads read on the main thread.
add_library(Threads::Threads INTERFACE IMPORTED)
add_compile_definitions(CURBSIDE_NO_THREADS=1)
set(SQLite3_INCLUDE_DIR ${CURBSIDE_WEB_DEPS}/include)
set(SQLite3_LIBRARY ${CURBSIDE_WEB_DEPS}/lib/libsqlite3.a)
# The engine reports scene-data faults as exceptions that World::guard catches.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A static-only SDL2_mixer names its target -static; the engine links the plain name.
set(SDL2_DIR ${CURBSIDE_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
set_target_properties(SDL2_mixer::SDL2_mixer-static PROPERTIES IMPORTED_GLOBAL TRUE)
add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
# clang 14 warns that its std::experimental coroutines are going away; they are all libc++ 13 has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
