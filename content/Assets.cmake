# The packaged content: target `assets` builds ${CMAKE_BINARY_DIR}/assets from the sources in content/.
#
# Layout of the output:
#   assets/small/    pictures at 1 pixel per point  (${RF_ASSETS_SMALL_DIR})
#   assets/medium/   pictures at 2 pixels per point (${RF_ASSETS_MEDIUM_DIR})
#   assets/          resolution-free files: scenes, text and particle plists, sounds (${RF_ASSETS_DIR})
#
# How a kind of content plugs in, without editing this file:
#   Put a file named `assets.cmake` into a folder of content/ (content/art/assets.cmake,
#   content/scenes/assets.cmake, ...). Every such fragment is included here, in sorted order of its path,
#   in the scope of content/CMakeLists.txt. A fragment
#     - adds add_custom_command(OUTPUT ...) rules whose DEPENDS name every source file and tool they read
#       (tool targets from tools/<name>/ exist already when fragments are read), so that only what changed
#       is rebuilt, and writes its outputs deterministically (no time stamps, no random seeds from the clock);
#     - hands its output files to the `assets` target with rf_asset_outputs(<file> ...).
#   Inside a fragment ${CMAKE_CURRENT_LIST_DIR} is the fragment's own folder. Helpers available:
#     RF_ASSETS_DIR, RF_ASSETS_SMALL_DIR, RF_ASSETS_MEDIUM_DIR   output folders (created at configure time)
#     RF_CONTENT_DIR                                             this folder (content/)
#     RF_CONTENT_WORK_DIR                                        scratch space for intermediate files
#     RF_PYTHON                                                  Python 3 interpreter (standard library)
#     RF_RSVG_CONVERT                                            rsvg-convert, for SVG to PNG
#   Fragments must not add targets named `assets` or write outside the folders above.
#
# The collected outputs live in the global property RF_ASSET_OUTPUTS.

find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
find_program(RF_RSVG_CONVERT rsvg-convert REQUIRED)

set(RF_PYTHON ${Python3_EXECUTABLE})
set(RF_CONTENT_DIR ${CMAKE_CURRENT_LIST_DIR})
set(RF_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(RF_ASSETS_SMALL_DIR ${RF_ASSETS_DIR}/small)
set(RF_ASSETS_MEDIUM_DIR ${RF_ASSETS_DIR}/medium)
set(RF_CONTENT_WORK_DIR ${CMAKE_BINARY_DIR}/content-work)
file(MAKE_DIRECTORY ${RF_ASSETS_SMALL_DIR} ${RF_ASSETS_MEDIUM_DIR} ${RF_CONTENT_WORK_DIR})

set_property(GLOBAL PROPERTY RF_ASSET_OUTPUTS "")

# rf_asset_outputs(FILE...): files the `assets` target must bring up to date.
function(rf_asset_outputs)
  set_property(GLOBAL APPEND PROPERTY RF_ASSET_OUTPUTS ${ARGN})
endfunction()

file(GLOB rf_asset_fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/assets.cmake)
list(SORT rf_asset_fragments)
foreach(rf_fragment IN LISTS rf_asset_fragments)
  include(${rf_fragment})
endforeach()

get_property(rf_all_asset_outputs GLOBAL PROPERTY RF_ASSET_OUTPUTS)
add_custom_target(assets ALL DEPENDS ${rf_all_asset_outputs})

# Target `assets_zip`: the same tree packed into ${CMAKE_BINARY_DIR}/assets.zip laid out like an APK
# (every file under "assets/"), deterministically: sorted members, one fixed time stamp. The phone's
# JVM harness, the Android build and the desktop host (--assets assets.zip) read it.
set(RF_ASSETS_ZIP ${CMAKE_BINARY_DIR}/assets.zip)
add_custom_command(OUTPUT ${RF_ASSETS_ZIP}
  COMMAND assetzip ${RF_ASSETS_ZIP} ${RF_ASSETS_DIR}
  DEPENDS assetzip ${rf_all_asset_outputs}
  COMMENT "Packing the assets into assets.zip"
  VERBATIM)
add_custom_target(assets_zip ALL DEPENDS ${RF_ASSETS_ZIP})
add_dependencies(assets_zip assets)
