# Physics scenes: the vehicles, the garage showcase and the five chunk files of every landscape, written by
# tools/scenegen from content/vehicles.tsv and landscapes.json.
set(rf_scene_tool ${PROJECT_SOURCE_DIR}/tools/scenegen)
file(GLOB rf_scene_tool_sources CONFIGURE_DEPENDS ${rf_scene_tool}/*.py)
set(rf_scene_inputs ${RF_CONTENT_DIR}/vehicles.tsv ${CMAKE_CURRENT_LIST_DIR}/landscapes.json)

set(rf_scene_outputs ${RF_ASSETS_DIR}/levels/menu.json)
foreach(rf_base jeep quad monster sport buggy pickup truck super)
  list(APPEND rf_scene_outputs ${RF_ASSETS_DIR}/cars/${rf_base}.json)
endforeach()
foreach(rf_file level_one level_two level_three level_four)
  foreach(rf_n RANGE 4)
    list(APPEND rf_scene_outputs ${RF_ASSETS_DIR}/levels/${rf_file}_${rf_n}.json)
  endforeach()
endforeach()
set(rf_scene_stamp ${RF_CONTENT_WORK_DIR}/scenes/scenes.stamp)

# The generator leaves a file untouched when its text is unchanged; the stamp tells CMake it ran.
add_custom_command(
  OUTPUT ${rf_scene_stamp} ${rf_scene_outputs}
  COMMAND ${RF_PYTHON} -B ${rf_scene_tool}/scenegen.py ${rf_scene_inputs} ${RF_ASSETS_DIR}
          --svg ${RF_CONTENT_WORK_DIR}/scenes
  COMMAND ${CMAKE_COMMAND} -E touch ${rf_scene_stamp} ${rf_scene_outputs}
  DEPENDS ${rf_scene_tool_sources} ${rf_scene_inputs}
  COMMENT "Writing the physics scenes"
  VERBATIM)
rf_asset_outputs(${rf_scene_outputs})

# Pictures of each landscape's first chunk for docs/landscapes (not part of `all`; run when the courses change).
set(rf_landscape_pictures "")
foreach(rf_land forest city planet mountains)
  set(rf_png ${PROJECT_SOURCE_DIR}/docs/landscapes/${rf_land}_0.png)
  add_custom_command(
    OUTPUT ${rf_png}
    COMMAND ${RF_RSVG_CONVERT} ${RF_CONTENT_WORK_DIR}/scenes/${rf_land}_0.svg -o ${rf_png}
    DEPENDS ${rf_scene_stamp}
    VERBATIM)
  list(APPEND rf_landscape_pictures ${rf_png})
endforeach()
add_custom_target(landscape-pictures DEPENDS ${rf_landscape_pictures})
