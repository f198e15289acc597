# Box2D 2.4.1, the physics of every run.
rf_dep_unpack(box2d rf_box2d_dir)
file(GLOB_RECURSE rf_box2d_sources ${rf_box2d_dir}/src/*.cpp)
rf_dep_library(rf_dep_box2d
  SOURCES ${rf_box2d_sources}
  PUBLIC_INCLUDES ${rf_box2d_dir}/include
  PRIVATE_INCLUDES ${rf_box2d_dir}/src)
add_library(box2d::box2d ALIAS rf_dep_box2d)
