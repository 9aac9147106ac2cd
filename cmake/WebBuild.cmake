# The web build's libraries: the C libraries built from Debian's sources into TESSERY_WEB_PREFIX
# (scripts/web-deps), Emscripten's own GL, OpenAL and fetch, and the header-only ones linked into
# the prefix. They carry the imported names the desktop build's packages give, so the libraries'
# links read the same on both.
set(ENV{PKG_CONFIG_LIBDIR} "${TESSERY_WEB_PREFIX}/lib/pkgconfig")
find_package(PkgConfig REQUIRED)
# The sysroot holds a config of Emscripten's own SDL2 port (a download): ours comes first.
find_package(SDL2 REQUIRED CONFIG PATHS ${TESSERY_WEB_PREFIX}/lib/cmake/SDL2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2_ttf REQUIRED CONFIG)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# A target of `name` that links `links` (libraries of the prefix or linker words) and includes the
# prefix.
function(tessery_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(links)
  foreach(link ${ARGN})
    if(link MATCHES "^-")
      list(APPEND links ${link})
    else()
      list(APPEND links ${TESSERY_WEB_PREFIX}/lib/lib${link}.a)
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${links}"
                        INTERFACE_INCLUDE_DIRECTORIES ${TESSERY_WEB_PREFIX}/include)
endfunction()

# libsndfile decodes Ogg Vorbis through the Xiph libraries, linked after it.
target_link_libraries(PkgConfig::SNDFILE INTERFACE ${TESSERY_WEB_PREFIX}/lib/libvorbisenc.a
  ${TESSERY_WEB_PREFIX}/lib/libvorbis.a ${TESSERY_WEB_PREFIX}/lib/libFLAC.a ${TESSERY_WEB_PREFIX}/lib/libopus.a
  ${TESSERY_WEB_PREFIX}/lib/libogg.a)
# SDL2_ttf's FreeType uses the one zlib of the prefix.
target_link_libraries(SDL2_ttf::SDL2_ttf-static INTERFACE ${TESSERY_WEB_PREFIX}/lib/libfreetype.a
  ${TESSERY_WEB_PREFIX}/lib/libz.a)
add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
tessery_web_library(SQLite::SQLite3 sqlite3)
# A page makes no time-lapse films: no WebP encoder (engine/graphics/web/WebpAnimationWriter.cpp).
tessery_web_library(PkgConfig::WEBPMUX)
tessery_web_library(Threads::Threads)
tessery_web_library(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
tessery_web_library(nlohmann_json::nlohmann_json)
tessery_web_library(CLI11::CLI11)
tessery_web_library(PkgConfig::GLESV2 -lGL)
tessery_web_library(PkgConfig::EGL -lEGL)
tessery_web_library(PkgConfig::OPENAL -lopenal)
# The page's HTTP client is the browser's fetch; its cipher library is mbedtls.
tessery_web_library(TesseryHttpClient -sFETCH)
tessery_web_library(TesseryCrypto mbedcrypto)

# C++20 coroutines with symmetric transfer need tail calls; exceptions are off unless asked for.
# Only those tail calls: this clang also tail-calls from this-adjusting thunks whose by-value
# arguments it has copied into the thunk's own frame, so the callee reads a freed frame.
# The fill's SSE2 paths run on WebAssembly's SIMD with the same pixels.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -msimd128 -msse2)
# The link's own optimiser works for size (after the build type's level, so it wins): the code
# compiled for speed stays fast.
add_link_options(-fexceptions -mtail-call -Os -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
                 -sFULL_ES3 -lidbfs.js -sMINIFY_HTML=0)
include_directories(SYSTEM ${TESSERY_WEB_PREFIX}/include)

# Size: the code of the screens, the controllers, the interface, input, the services, storage and
# the history is built for size; the rest (drawing, the fill, pictures, the engine's core) keeps
# -O3, since the fill at -Os runs several times slower.
function(tessery_web_small_sources)
  foreach(folder app tessery/controllers tessery/ui tessery/data tessery/crash_reporting tessery/replay engine/ui
                 engine/ui/gl engine/ui/sdl engine/ui/ttf engine/services engine/net engine/storage engine/assets
                 engine/audio engine/async engine/tween engine/input engine/platform)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/web/*.cpp)
    string(REGEX REPLACE "/.*" "" top ${folder})
    set(owner ${CMAKE_SOURCE_DIR}/${top})
    set_source_files_properties(${sources} DIRECTORY ${owner} PROPERTIES COMPILE_OPTIONS -Os)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tessery_web_small_sources)
