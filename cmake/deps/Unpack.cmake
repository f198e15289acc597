# rf_dep_unpack(NAME OUT_VAR): checks NAME's archive in RF_DEPS_CACHE against its pinned SHA-256 from
# sources.tsv, unpacks it once into the build tree and sets OUT_VAR to the unpacked top folder.
# A missing or altered archive stops the configure: nothing unchecked is ever compiled.

if(DEFINED ENV{RF_DEPS_CACHE} AND NOT "$ENV{RF_DEPS_CACHE}" STREQUAL "")
  set(rf_default_cache "$ENV{RF_DEPS_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(rf_default_cache "$ENV{XDG_CACHE_HOME}/ridgefall/deps")
else()
  set(rf_default_cache "$ENV{HOME}/.cache/ridgefall/deps")
endif()
set(RF_DEPS_CACHE "${rf_default_cache}" CACHE PATH "Folder of the pinned dependency archives (scripts/setup fills it)")
set(RF_DEPS_WORK_DIR ${CMAKE_BINARY_DIR}/_deps)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/sources.tsv rf_dep_rows REGEX "^[^#]")
foreach(row IN LISTS rf_dep_rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(LENGTH fields n)
  if(NOT n EQUAL 5)
    message(FATAL_ERROR "cmake/deps/sources.tsv: a row needs 5 tab-separated fields: ${row}")
  endif()
  list(GET fields 0 name)
  list(GET fields 3 RF_DEP_FILE_${name})
  list(GET fields 4 RF_DEP_SHA256_${name})
endforeach()

# True when NAME's archive is in the cache (whether it is the right one is checked on unpacking).
function(rf_dep_available name out_var)
  if(EXISTS "${RF_DEPS_CACHE}/${RF_DEP_FILE_${name}}")
    set(${out_var} ON PARENT_SCOPE)
  else()
    set(${out_var} OFF PARENT_SCOPE)
  endif()
endfunction()

function(rf_dep_unpack name out_var)
  if(NOT DEFINED RF_DEP_FILE_${name})
    message(FATAL_ERROR "No pinned archive named ${name} in cmake/deps/sources.tsv")
  endif()
  set(archive "${RF_DEPS_CACHE}/${RF_DEP_FILE_${name}}")
  set(expected "${RF_DEP_SHA256_${name}}")
  set(dest ${RF_DEPS_WORK_DIR}/${name})
  set(stamp ${dest}.sha256)

  if(EXISTS ${stamp})
    file(READ ${stamp} done)
  else()
    set(done "")
  endif()
  if(NOT done STREQUAL expected OR NOT EXISTS ${dest})
    if(NOT EXISTS "${archive}")
      message(FATAL_ERROR "${RF_DEP_FILE_${name}} is not in RF_DEPS_CACHE (${RF_DEPS_CACHE}): "
        "run scripts/setup, or point RF_DEPS_CACHE at a folder that has it")
    endif()
    file(SHA256 "${archive}" actual)
    if(NOT actual STREQUAL expected)
      message(FATAL_ERROR "${archive} has SHA-256 ${actual}, not the pinned ${expected}: refusing to build it")
    endif()
    file(REMOVE_RECURSE ${dest})
    file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION ${dest})
    file(WRITE ${stamp} "${expected}")
  endif()

  # Each archive holds one top folder (box2d-2.4.1/, libtiff-v4.5.0/, ...).
  file(GLOB top LIST_DIRECTORIES true ${dest}/*)
  list(LENGTH top n)
  if(NOT n EQUAL 1 OR NOT IS_DIRECTORY "${top}")
    message(FATAL_ERROR "${archive} does not unpack to a single folder")
  endif()
  set(${out_var} ${top} PARENT_SCOPE)
endfunction()

# Static libraries of third-party code: position independent (they end up inside libridgefall.so),
# no project warnings, and their own headers as system headers so our -Werror never sees them.
function(rf_dep_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_INCLUDES;PRIVATE_INCLUDES;DEFINITIONS;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} SYSTEM PUBLIC ${ARG_PUBLIC_INCLUDES})
  if(ARG_PRIVATE_INCLUDES)
    target_include_directories(${target} PRIVATE ${ARG_PRIVATE_INCLUDES})
  endif()
  if(ARG_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
  # Old C code: its own warnings are not ours to fix.
  target_compile_options(${target} PRIVATE -w)
endfunction()

# rf_dep_cmake_build(NAME TARGET LIBRARY [ARGS ...] [LINK ...]): NAME's unpacked source built by its own
# CMake for our target (RF_DEP_CMAKE_ARGS, over our zlib) with the options ARGS, installed in the build
# tree, and TARGET the imported static library lib/LIBRARY of that install with its headers, linked with
# LINK. For libraries whose CMake generates their config headers from checks of the target.
function(rf_dep_cmake_build name target library)
  cmake_parse_arguments(ARG "" "" "ARGS;LINK" ${ARGN})
  include(ExternalProject)
  rf_dep_unpack(${name} source_dir)
  set(prefix ${RF_DEPS_WORK_DIR}/${name}-install)
  file(MAKE_DIRECTORY ${prefix}/include)
  ExternalProject_Add(rf_dep_${name}_build
    SOURCE_DIR ${source_dir}
    BINARY_DIR ${RF_DEPS_WORK_DIR}/${name}-build
    INSTALL_DIR ${prefix}
    CMAKE_ARGS ${RF_DEP_CMAKE_ARGS} ${RF_DEP_ZLIB_ARGS} -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR> ${ARG_ARGS}
    BUILD_BYPRODUCTS ${prefix}/lib/${library}
    DEPENDS rf_dep_zlib
    UPDATE_DISCONNECTED ON
    LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${prefix}/lib/${library}
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
    INTERFACE_LINK_LIBRARIES "${ARG_LINK}")
  add_dependencies(${target} rf_dep_${name}_build)
endfunction()

# Arguments that make an ExternalProject's CMake build for the same target as ours: the same toolchain
# (an NDK's or emscripten's file, with the NDK's ABI and platform), compilers, flags and generator tool.
set(RF_DEP_CMAKE_ARGS
  -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_LIBDIR=lib)
foreach(var CMAKE_TOOLCHAIN_FILE CMAKE_C_COMPILER CMAKE_CXX_COMPILER CMAKE_MAKE_PROGRAM
            CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS CMAKE_SHARED_LINKER_FLAGS
            ANDROID_ABI ANDROID_PLATFORM ANDROID_STL ANDROID_NDK ANDROID_TOOLCHAIN ANDROID_ARM_NEON
            CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER)
  if(DEFINED ${var} AND NOT "${${var}}" STREQUAL "")
    list(APPEND RF_DEP_CMAKE_ARGS "-D${var}=${${var}}")
  endif()
endforeach()
# Naming the system on a native build would make the sub-build think it cross-compiles.
if(CMAKE_CROSSCOMPILING)
  foreach(var CMAKE_SYSTEM_NAME CMAKE_SYSTEM_VERSION CMAKE_SYSTEM_PROCESSOR CMAKE_ANDROID_ARCH_ABI CMAKE_ANDROID_NDK
              CMAKE_SYSROOT)
    if(DEFINED ${var} AND NOT "${${var}}" STREQUAL "")
      list(APPEND RF_DEP_CMAKE_ARGS "-D${var}=${${var}}")
    endif()
  endforeach()
endif()

# CMake reads a type's size out of a compiled test object, and the wasm objects of Debian's emscripten
# give it nonsense (size_t comes out as 7 or 9 bytes). The sizes of wasm32 are fixed, so the checks that
# libzip and libtiff make are answered up front.
if(EMSCRIPTEN)
  foreach(absent __INT8_LIBZIP __INT16_LIBZIP __INT32_LIBZIP __INT64_LIBZIP)
    list(APPEND RF_DEP_CMAKE_ARGS -DHAVE_${absent}=)
  endforeach()
  foreach(pair INT8_T_LIBZIP:1 UINT8_T_LIBZIP:1 INT16_T_LIBZIP:2 UINT16_T_LIBZIP:2 INT32_T_LIBZIP:4
               UINT32_T_LIBZIP:4 INT64_T_LIBZIP:8 UINT64_T_LIBZIP:8 SHORT_LIBZIP:2 INT_LIBZIP:4 LONG_LIBZIP:4
               LONG_LONG_LIBZIP:8 SIZEOF_OFF_T:8 SIZEOF_SIZE_T:4)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 var)
    list(GET pair 1 size)
    list(APPEND RF_DEP_CMAKE_ARGS -DHAVE_${var}=TRUE -D${var}=${size})
  endforeach()
endif()
