# SQLite: the progress store and the local leaderboard.
# Debian's archive is SQLite's full source tree, not the one-file amalgamation a build compiles; making
# the amalgamation runs its configure and a few small generators with the build machine's own compiler
# and tclsh, so it works the same under a cross toolchain (the generated C is the same on every target).
rf_dep_unpack(sqlite rf_sqlite_dir)
find_program(RF_TCLSH NAMES tclsh tclsh8.6 REQUIRED)
find_program(RF_HOST_MAKE NAMES make gmake REQUIRED)
set(RF_HOST_CC cc CACHE STRING "The build machine's C compiler, for SQLite's source generators")
set(rf_sqlite_gen ${RF_DEPS_WORK_DIR}/sqlite-amalgamation)
file(MAKE_DIRECTORY ${rf_sqlite_gen})
add_custom_command(
  OUTPUT ${rf_sqlite_gen}/sqlite3.c ${rf_sqlite_gen}/sqlite3.h
  COMMAND ${CMAKE_COMMAND} -E env CC=${RF_HOST_CC} CFLAGS= LDFLAGS= TCLSH_CMD=${RF_TCLSH}
          sh ${rf_sqlite_dir}/configure --disable-tcl --disable-readline --quiet > configure.log
  COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS ${RF_HOST_MAKE} -s sqlite3.c > make.log
  WORKING_DIRECTORY ${rf_sqlite_gen}
  COMMENT "SQLite: the amalgamation from the pinned source tree"
  VERBATIM)
rf_dep_library(rf_dep_sqlite
  SOURCES ${rf_sqlite_gen}/sqlite3.c
  PUBLIC_INCLUDES ${rf_sqlite_gen}
  DEFINITIONS SQLITE_THREADSAFE=1
  LIBS Threads::Threads ${CMAKE_DL_LIBS})
add_library(SQLite::SQLite3 ALIAS rf_dep_sqlite)
