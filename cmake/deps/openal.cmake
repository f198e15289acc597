# OpenAL Soft, the audio engine's output. A browser has its own OpenAL (emscripten's -lopenal).
if(EMSCRIPTEN)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS -lopenal)
  return()
endif()

rf_dep_available(openal rf_openal_archive)
if(NOT rf_openal_archive AND RF_DESKTOP)
  # Debian's archive serves no original tarball for openal-soft 1.19.1 (its pool answers 404), so
  # scripts/setup cannot fetch it here; the desktop then links the system's, and says so.
  message(WARNING "${RF_DEP_FILE_openal} is not in ${RF_DEPS_CACHE}: linking the system's OpenAL instead")
  find_package(OpenAL REQUIRED)
  return()
endif()

include(ExternalProject)
rf_dep_unpack(openal rf_openal_dir)
set(rf_openal_prefix ${RF_DEPS_WORK_DIR}/openal-install)
file(MAKE_DIRECTORY ${rf_openal_prefix}/include)
ExternalProject_Add(rf_dep_openal_build
  SOURCE_DIR ${rf_openal_dir}
  BINARY_DIR ${RF_DEPS_WORK_DIR}/openal-build
  INSTALL_DIR ${rf_openal_prefix}
  CMAKE_ARGS ${RF_DEP_CMAKE_ARGS} -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DLIBTYPE=STATIC -DALSOFT_UTILS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EXAMPLES=OFF
    -DALSOFT_TESTS=OFF -DALSOFT_CONFIG=OFF -DALSOFT_HRTF_DEFS=OFF -DALSOFT_AMBDEC_PRESETS=OFF
    -DALSOFT_EMBED_HRTF_DATA=OFF -DALSOFT_INSTALL=ON
  BUILD_BYPRODUCTS ${rf_openal_prefix}/lib/libopenal.a
  UPDATE_DISCONNECTED ON
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
set(rf_openal_links Threads::Threads ${CMAKE_DL_LIBS} m)
if(ANDROID)
  list(APPEND rf_openal_links OpenSLES log)
endif()
add_library(OpenAL::OpenAL STATIC IMPORTED GLOBAL)
set_target_properties(OpenAL::OpenAL PROPERTIES
  IMPORTED_LOCATION ${rf_openal_prefix}/lib/libopenal.a
  INTERFACE_INCLUDE_DIRECTORIES ${rf_openal_prefix}/include
  INTERFACE_COMPILE_DEFINITIONS AL_LIBTYPE_STATIC
  INTERFACE_LINK_LIBRARIES "${rf_openal_links}")
add_dependencies(OpenAL::OpenAL rf_dep_openal_build)
