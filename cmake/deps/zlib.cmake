# zlib: the compression library under libpng, libzip and libtiff.
rf_dep_unpack(zlib rf_zlib_dir)
rf_dep_library(rf_dep_zlib
  SOURCES
    ${rf_zlib_dir}/adler32.c ${rf_zlib_dir}/compress.c ${rf_zlib_dir}/crc32.c ${rf_zlib_dir}/deflate.c
    ${rf_zlib_dir}/gzclose.c ${rf_zlib_dir}/gzlib.c ${rf_zlib_dir}/gzread.c ${rf_zlib_dir}/gzwrite.c
    ${rf_zlib_dir}/infback.c ${rf_zlib_dir}/inffast.c ${rf_zlib_dir}/inflate.c ${rf_zlib_dir}/inftrees.c
    ${rf_zlib_dir}/trees.c ${rf_zlib_dir}/uncompr.c ${rf_zlib_dir}/zutil.c
  PUBLIC_INCLUDES ${rf_zlib_dir}
  DEFINITIONS HAVE_UNISTD_H HAVE_STDARG_H _LARGEFILE64_SOURCE=1)
add_library(ZLIB::ZLIB ALIAS rf_dep_zlib)
# For the ExternalProject builds below, which find zlib the classic way.
set(RF_DEP_ZLIB_ARGS -DZLIB_INCLUDE_DIR=${rf_zlib_dir} -DZLIB_LIBRARY=$<TARGET_FILE:rf_dep_zlib>)
