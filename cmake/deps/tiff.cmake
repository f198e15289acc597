# libtiff, for the TIFF pictures embedded in particle plists: the library alone with zlib and its own
# built-in codecs; no tools, no C++ API, no JPEG/JBIG/LZMA/ZSTD/WebP/LERC.
rf_dep_cmake_build(tiff TIFF::TIFF libtiff.a
  ARGS -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dtiff-opengl=OFF -Dcxx=OFF
    -Dzlib=ON -Dlibdeflate=OFF -Dpixarlog=OFF -Djpeg=OFF -Dold-jpeg=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF
    -Dzstd=OFF -Dwebp=OFF -Dsphinx=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON -DCMAKE_DISABLE_FIND_PACKAGE_JBIG=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_LibLZMA=ON -DCMAKE_DISABLE_FIND_PACKAGE_ZSTD=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_WebP=ON -DCMAKE_DISABLE_FIND_PACKAGE_LERC=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_Deflate=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON
  LINK ZLIB::ZLIB m)
