# Every library the engine, the game and their tests link, under the target names the rest of the tree
# uses: box2d::box2d, PkgConfig::JSONCPP, pugixml::pugixml, SQLite::SQLite3, PNG::PNG, ZLIB::ZLIB,
# TIFF::TIFF, OpenAL::OpenAL, PkgConfig::VORBISFILE (and PkgConfig::VORBISENC for the encoder),
# libzip::zip, plus the platform's own SDL2::SDL2, PkgConfig::GLESV2, OpenGL::EGL, JNI::JNI and Threads
# (the NDK's android and log are linked by hosts/android).
#
# Two ways to get them:
#   RF_DEPS_FROM_SOURCE=OFF  (the desktop default) find_package / pkg-config on Debian's packages.
#   RF_DEPS_FROM_SOURCE=ON   compile each one from its pinned upstream archive (cmake/deps/sources.tsv),
#                            which scripts/setup fetches into RF_DEPS_CACHE. Phones and browsers have no
#                            system packages, so it is forced on there.
# RF_DESKTOP (set by the top CMakeLists.txt) is OFF for a phone's or a browser's build.

option(RF_DEPS_FROM_SOURCE "Compile every dependency from its pinned source archive" OFF)
if(NOT RF_DESKTOP AND NOT RF_DEPS_FROM_SOURCE)
  message(STATUS "Not a desktop build: dependencies are compiled from source")
  set(RF_DEPS_FROM_SOURCE ON CACHE BOOL "Compile every dependency from its pinned source archive" FORCE)
endif()

find_package(Threads REQUIRED)

# --- the platform's own libraries --------------------------------------------------------------------
if(ANDROID)
  # The NDK's sysroot has the headers and the stubs; nothing to find.
  add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::GLESV2 PROPERTIES INTERFACE_LINK_LIBRARIES GLESv2)
  add_library(OpenGL::EGL INTERFACE IMPORTED GLOBAL)
  set_target_properties(OpenGL::EGL PROPERTIES INTERFACE_LINK_LIBRARIES EGL)
  add_library(JNI::JNI INTERFACE IMPORTED GLOBAL)
elseif(EMSCRIPTEN)
  # Emscripten's linker brings WebGL (behind the GLES2 and EGL headers) itself. jni.h, which the
  # game's entry points are declared with, is the web host's to provide.
  add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)
  add_library(OpenGL::EGL INTERFACE IMPORTED GLOBAL)
else()
  find_package(PkgConfig REQUIRED)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(OpenGL REQUIRED COMPONENTS EGL)
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET GLOBAL glesv2)
  find_package(JNI COMPONENTS JVM)
endif()

# --- the libraries we could compile ourselves --------------------------------------------------------
if(NOT RF_DEPS_FROM_SOURCE)
  find_package(box2d CONFIG REQUIRED)
  pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET GLOBAL jsoncpp)
  find_package(OpenAL REQUIRED)
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET GLOBAL vorbisfile)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET GLOBAL vorbisenc vorbis ogg)
  find_package(PNG REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(pugixml REQUIRED)
  find_package(ZLIB REQUIRED)
  find_package(TIFF REQUIRED)
  find_package(libzip CONFIG REQUIRED)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/deps/Unpack.cmake)
foreach(recipe zlib box2d jsoncpp pugixml sqlite png ogg vorbis zip tiff openal)
  include(${CMAKE_CURRENT_LIST_DIR}/deps/${recipe}.cmake)
endforeach()
