# libzip: reading the assets out of an APK or zip. Built by its own CMake (it generates its config
# headers from checks of the target), with every optional codec and crypto backend off.
rf_dep_cmake_build(zip libzip::zip libzip.a
  ARGS -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  LINK ZLIB::ZLIB)
