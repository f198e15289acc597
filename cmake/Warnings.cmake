# Warning flags for the project's own targets (system headers stay quiet).
add_library(rf_warnings INTERFACE)
target_compile_options(rf_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations)
if(RF_WERROR)
  target_compile_options(rf_warnings INTERFACE -Werror)
endif()

# The repository root is the include root: #include "engine/core/Node.h".
add_library(rf_project INTERFACE)
target_include_directories(rf_project INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(rf_project INTERFACE rf_warnings)

# rf_add_room(NAME SOURCES... [LIBS ...]): a static library for one folder of the engine or game.
function(rf_add_room name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC rf_project ${ARG_LIBS})
endfunction()
