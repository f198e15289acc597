# libogg: the container of every sound.
rf_dep_unpack(ogg rf_ogg_dir)
set(rf_ogg_gen ${RF_DEPS_WORK_DIR}/ogg-include)
# config_types.h the way upstream's own CMake fills it in, for every platform we build for.
set(INCLUDE_INTTYPES_H 1)
set(INCLUDE_STDINT_H 1)
set(INCLUDE_SYS_TYPES_H 1)
set(SIZE16 int16_t)
set(USIZE16 uint16_t)
set(SIZE32 int32_t)
set(USIZE32 uint32_t)
set(SIZE64 int64_t)
set(USIZE64 uint64_t)
configure_file(${rf_ogg_dir}/include/ogg/config_types.h.in ${rf_ogg_gen}/ogg/config_types.h @ONLY)
rf_dep_library(rf_dep_ogg
  SOURCES ${rf_ogg_dir}/src/bitwise.c ${rf_ogg_dir}/src/framing.c
  PUBLIC_INCLUDES ${rf_ogg_dir}/include ${rf_ogg_gen})
