# libpng: every picture of the game.
rf_dep_unpack(png rf_png_dir)
set(rf_png_gen ${RF_DEPS_WORK_DIR}/png-include)
configure_file(${rf_png_dir}/scripts/pnglibconf.h.prebuilt ${rf_png_gen}/pnglibconf.h COPYONLY)
set(rf_png_sources)
foreach(f png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio
          pngwrite pngwtran pngwutil)
  list(APPEND rf_png_sources ${rf_png_dir}/${f}.c)
endforeach()
# The portable C filters on every CPU: the SIMD variants live in per-architecture files that only a
# phone's compiler would build, and we cannot run those here.
rf_dep_library(rf_dep_png
  SOURCES ${rf_png_sources}
  PUBLIC_INCLUDES ${rf_png_dir} ${rf_png_gen}
  DEFINITIONS PNG_ARM_NEON_OPT=0 PNG_MIPS_MSA_OPT=0 PNG_POWERPC_VSX_OPT=0 PNG_INTEL_SSE_OPT=0
  LIBS ZLIB::ZLIB m)
add_library(PNG::PNG ALIAS rf_dep_png)
