# The web target: Debian's Emscripten, with the libraries scripts/web-deps builds in
# TESSERY_WEB_PREFIX. Node runs the checks that must execute target code (it reads garbage
# unless its experimental fetch is off).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(TESSERY_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" CACHE PATH "the web build's libraries")
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE FILEPATH "runs target code" FORCE)
list(APPEND CMAKE_FIND_ROOT_PATH "${TESSERY_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${TESSERY_WEB_PREFIX}")
