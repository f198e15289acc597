# OpenAL Soft, the audio engine's output. A browser has its own OpenAL (emscripten's -lopenal).
if(EMSCRIPTEN)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS -lopenal)
  return()
endif()

# 1.24.2, not Debian 12's 1.19.1: Debian's pool does not serve 1.19.1's tarball (see sources.tsv).
# There is no fallback to the system's OpenAL: a from-source build that quietly linked another one
# would not be testing what a phone runs, so a missing archive stops the configure (rf_dep_unpack).
#
# Static, the library alone: no utilities, examples, config file, HRTF or AmbDec data, no RTKit
# (it would pull D-Bus in for a priority we do not need). On the desktop the backends are whichever
# of PulseAudio, ALSA and OSS the build machine has headers for; OpenAL Soft dlopens their libraries
# at run time, so nothing more is linked. The null backend is always built in; the tests select it
# with ALSOFT_DRIVERS=null. On Android the one backend is OpenSL ES (Oboe would be another download).
include(ExternalProject)
rf_dep_unpack(openal rf_openal_dir)
# Its static library links its bundled fmt through $<BUILD_LOCAL_INTERFACE:>, which needs CMake 3.26;
# Debian 12 has 3.25. $<BUILD_INTERFACE:> does the same as long as nothing is exported, so the library
# is not installed either: we link it from its build folder, with the headers of its source tree.
file(READ ${rf_openal_dir}/CMakeLists.txt rf_openal_lists)
string(FIND "${rf_openal_lists}" "$<BUILD_LOCAL_INTERFACE:alsoft::fmt>" rf_openal_at)
if(NOT rf_openal_at EQUAL -1)
  string(REPLACE "$<BUILD_LOCAL_INTERFACE:alsoft::fmt>" "$<BUILD_INTERFACE:alsoft::fmt>"
    rf_openal_lists "${rf_openal_lists}")
  file(WRITE ${rf_openal_dir}/CMakeLists.txt "${rf_openal_lists}")
endif()
set(rf_openal_build ${RF_DEPS_WORK_DIR}/openal-build)
set(rf_openal_backends
  -DALSOFT_BACKEND_PIPEWIRE=OFF -DALSOFT_BACKEND_JACK=OFF -DALSOFT_BACKEND_PORTAUDIO=OFF
  -DALSOFT_BACKEND_SNDIO=OFF -DALSOFT_BACKEND_SDL2=OFF -DALSOFT_BACKEND_SDL3=OFF
  -DALSOFT_BACKEND_WAVE=OFF -DALSOFT_BACKEND_OBOE=OFF)
if(ANDROID)
  list(APPEND rf_openal_backends -DALSOFT_BACKEND_PULSEAUDIO=OFF -DALSOFT_BACKEND_ALSA=OFF
    -DALSOFT_BACKEND_OSS=OFF -DALSOFT_BACKEND_OPENSL=ON -DALSOFT_REQUIRE_OPENSL=ON)
else()
  list(APPEND rf_openal_backends -DALSOFT_BACKEND_OPENSL=OFF)
endif()
ExternalProject_Add(rf_dep_openal_build
  SOURCE_DIR ${rf_openal_dir}
  BINARY_DIR ${rf_openal_build}
  CMAKE_ARGS ${RF_DEP_CMAKE_ARGS}
    -DLIBTYPE=STATIC -DALSOFT_UTILS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EXAMPLES=OFF
    -DALSOFT_TESTS=OFF -DALSOFT_EMBED_HRTF_DATA=OFF -DALSOFT_RTKIT=OFF -DALSOFT_EAX=OFF
    -DALSOFT_UPDATE_BUILD_VERSION=OFF -DALSOFT_INSTALL=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL3=ON ${rf_openal_backends}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target OpenAL
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${rf_openal_build}/libopenal.a
  UPDATE_DISCONNECTED ON
  LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)
set(rf_openal_links Threads::Threads ${CMAKE_DL_LIBS} m)
if(ANDROID)
  list(APPEND rf_openal_links OpenSLES log)
endif()
add_library(OpenAL::OpenAL STATIC IMPORTED GLOBAL)
set_target_properties(OpenAL::OpenAL PROPERTIES
  IMPORTED_LOCATION ${rf_openal_build}/libopenal.a
  INTERFACE_INCLUDE_DIRECTORIES ${rf_openal_dir}/include
  INTERFACE_COMPILE_DEFINITIONS AL_LIBTYPE_STATIC
  INTERFACE_LINK_LIBRARIES "${rf_openal_links}")
add_dependencies(OpenAL::OpenAL rf_dep_openal_build)
