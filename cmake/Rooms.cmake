# rf_add_subdirectories(a b c): adds each folder in the order given. A folder that is missing or has no
# CMakeLists.txt stops the configure step: a room that went away must not take its code or tests quietly.
function(rf_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt is missing")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# rf_require_listed(PATTERN FILE...): stops the configure step when a file of this folder that matches
# PATTERN is not among FILE..., so that a source or test added beside the others cannot sit there unbuilt.
function(rf_require_listed pattern)
  file(GLOB present CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  if(ARGN)
    list(REMOVE_ITEM present ${ARGN})
  endif()
  if(present)
    list(JOIN present " " unlisted)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt does not list ${unlisted}")
  endif()
endfunction()
