# libzip: reading the assets out of an APK or zip. Built by its own CMake (it generates its config
# headers from checks of the target), with every optional codec and crypto backend off.
include(ExternalProject)
rf_dep_unpack(zip rf_zip_dir)
set(rf_zip_prefix ${RF_DEPS_WORK_DIR}/zip-install)
file(MAKE_DIRECTORY ${rf_zip_prefix}/include)
ExternalProject_Add(rf_dep_zip_build
  SOURCE_DIR ${rf_zip_dir}
  BINARY_DIR ${RF_DEPS_WORK_DIR}/zip-build
  INSTALL_DIR ${rf_zip_prefix}
  CMAKE_ARGS ${RF_DEP_CMAKE_ARGS} ${RF_DEP_ZLIB_ARGS} -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  BUILD_BYPRODUCTS ${rf_zip_prefix}/lib/libzip.a
  DEPENDS rf_dep_zlib
  UPDATE_DISCONNECTED ON
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
add_library(libzip::zip STATIC IMPORTED GLOBAL)
set_target_properties(libzip::zip PROPERTIES
  IMPORTED_LOCATION ${rf_zip_prefix}/lib/libzip.a
  INTERFACE_INCLUDE_DIRECTORIES ${rf_zip_prefix}/include
  INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_dependencies(libzip::zip rf_dep_zip_build)
