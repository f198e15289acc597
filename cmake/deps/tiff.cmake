# libtiff, for the TIFF pictures embedded in particle plists: the library alone with zlib and its own
# built-in codecs; no tools, no C++ API, no JPEG/JBIG/LZMA/ZSTD/WebP/LERC.
include(ExternalProject)
rf_dep_unpack(tiff rf_tiff_dir)
set(rf_tiff_prefix ${RF_DEPS_WORK_DIR}/tiff-install)
file(MAKE_DIRECTORY ${rf_tiff_prefix}/include)
ExternalProject_Add(rf_dep_tiff_build
  SOURCE_DIR ${rf_tiff_dir}
  BINARY_DIR ${RF_DEPS_WORK_DIR}/tiff-build
  INSTALL_DIR ${rf_tiff_prefix}
  CMAKE_ARGS ${RF_DEP_CMAKE_ARGS} ${RF_DEP_ZLIB_ARGS} -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dtiff-opengl=OFF -Dcxx=OFF
    -Dzlib=ON -Dlibdeflate=OFF -Dpixarlog=OFF -Djpeg=OFF -Dold-jpeg=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF
    -Dzstd=OFF -Dwebp=OFF -Dsphinx=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON -DCMAKE_DISABLE_FIND_PACKAGE_JBIG=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_LibLZMA=ON -DCMAKE_DISABLE_FIND_PACKAGE_ZSTD=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_WebP=ON -DCMAKE_DISABLE_FIND_PACKAGE_LERC=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_Deflate=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON
  BUILD_BYPRODUCTS ${rf_tiff_prefix}/lib/libtiff.a
  DEPENDS rf_dep_zlib
  UPDATE_DISCONNECTED ON
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
add_library(TIFF::TIFF STATIC IMPORTED GLOBAL)
set_target_properties(TIFF::TIFF PROPERTIES
  IMPORTED_LOCATION ${rf_tiff_prefix}/lib/libtiff.a
  INTERFACE_INCLUDE_DIRECTORIES ${rf_tiff_prefix}/include
  INTERFACE_LINK_LIBRARIES "ZLIB::ZLIB;m")
add_dependencies(TIFF::TIFF rf_dep_tiff_build)
