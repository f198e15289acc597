# libvorbis: decoding (vorbisfile) for the game; encoding (vorbisenc) for the sound tool and its tests.
rf_dep_unpack(vorbis rf_vorbis_dir)
set(rf_vorbis_sources)
foreach(f analysis bitrate block codebook envelope floor0 floor1 info lookup lpc lsp mapping0 mdct psy
          registry res0 sharedbook smallft synthesis window)
  list(APPEND rf_vorbis_sources ${rf_vorbis_dir}/lib/${f}.c)
endforeach()
rf_dep_library(rf_dep_vorbis
  SOURCES ${rf_vorbis_sources}
  PUBLIC_INCLUDES ${rf_vorbis_dir}/include
  PRIVATE_INCLUDES ${rf_vorbis_dir}/lib
  LIBS rf_dep_ogg m)
rf_dep_library(rf_dep_vorbisfile
  SOURCES ${rf_vorbis_dir}/lib/vorbisfile.c
  PUBLIC_INCLUDES ${rf_vorbis_dir}/include
  PRIVATE_INCLUDES ${rf_vorbis_dir}/lib
  LIBS rf_dep_vorbis)
rf_dep_library(rf_dep_vorbisenc
  SOURCES ${rf_vorbis_dir}/lib/vorbisenc.c
  PUBLIC_INCLUDES ${rf_vorbis_dir}/include
  PRIVATE_INCLUDES ${rf_vorbis_dir}/lib
  LIBS rf_dep_vorbis)
add_library(PkgConfig::VORBISFILE ALIAS rf_dep_vorbisfile)
add_library(PkgConfig::VORBISENC ALIAS rf_dep_vorbisenc)
