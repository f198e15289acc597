# The art: every frame and loose picture listed in content/frames.tsv.
#
#   generate.py      writes one SVG per row whose source is a Python module of this folder (rewriting only
#                    the files whose text changed, so an edit re-renders only what it touches)
#   rsvg-convert     renders each SVG at 1x and 2x
#   sheetpack        packs the frames of one sheet into <sheet>.png + <sheet>.plist in small/ and medium/,
#                    and copies loose pictures (sheet "file") with their transparent edges coloured
# Rows whose source ends in .svg are rendered from that file (a path below content/) as it is.

set(rf_art_dir ${CMAKE_CURRENT_LIST_DIR})
set(rf_art_work ${RF_CONTENT_WORK_DIR}/art)
set(rf_frames_table ${RF_CONTENT_DIR}/frames.tsv)
set(rf_vehicle_table ${RF_CONTENT_DIR}/vehicles.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rf_frames_table})
file(GLOB rf_art_modules CONFIGURE_DEPENDS ${rf_art_dir}/*.py)

file(STRINGS ${rf_frames_table} rf_frame_rows)
list(POP_FRONT rf_frame_rows rf_frame_header)
if(NOT rf_frame_header STREQUAL "name\tsheet\twidth\theight\tsource")
  message(FATAL_ERROR "frames.tsv: unexpected header '${rf_frame_header}'")
endif()

set(rf_generated_svgs "")
set(rf_art_sheets "")
foreach(rf_row IN LISTS rf_frame_rows)
  string(REPLACE "\t" ";" rf_fields "${rf_row}")
  list(LENGTH rf_fields rf_field_count)
  if(NOT rf_field_count EQUAL 5)
    message(FATAL_ERROR "frames.tsv: a row needs five tab-separated fields: '${rf_row}'")
  endif()
  list(GET rf_fields 0 rf_name)
  list(GET rf_fields 1 rf_sheet)
  list(GET rf_fields 2 rf_width)
  list(GET rf_fields 3 rf_height)
  list(GET rf_fields 4 rf_source)
  string(REGEX REPLACE "\\.png$" "" rf_stem "${rf_name}")

  if(rf_source MATCHES "\\.svg$")
    set(rf_svg ${RF_CONTENT_DIR}/${rf_source})
  else()
    set(rf_svg ${rf_art_work}/svg/${rf_sheet}/${rf_stem}.svg)
    list(APPEND rf_generated_svgs ${rf_svg})
  endif()

  foreach(rf_scale 1 2)
    math(EXPR rf_px_w "${rf_width} * ${rf_scale}")
    math(EXPR rf_px_h "${rf_height} * ${rf_scale}")
    set(rf_rendered ${rf_art_work}/png${rf_scale}x/${rf_sheet}/${rf_stem}.png)
    get_filename_component(rf_rendered_dir ${rf_rendered} DIRECTORY)
    if(rf_scale EQUAL 1)
      set(rf_folder ${RF_ASSETS_SMALL_DIR})
    else()
      set(rf_folder ${RF_ASSETS_MEDIUM_DIR})
    endif()
    set(rf_render_command
      COMMAND ${CMAKE_COMMAND} -E make_directory ${rf_rendered_dir}
      COMMAND ${RF_RSVG_CONVERT} -w ${rf_px_w} -h ${rf_px_h} -o ${rf_rendered} ${rf_svg})
    if(rf_sheet STREQUAL "file")
      set(rf_out ${rf_folder}/${rf_name})
      get_filename_component(rf_out_dir ${rf_out} DIRECTORY)
      add_custom_command(OUTPUT ${rf_out}
        ${rf_render_command}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${rf_out_dir}
        COMMAND sheetpack image ${rf_rendered} ${rf_out}
        BYPRODUCTS ${rf_rendered}
        DEPENDS ${rf_svg} sheetpack
        COMMENT "Art: ${rf_name} at ${rf_scale}x"
        VERBATIM)
      rf_asset_outputs(${rf_out})
    else()
      add_custom_command(OUTPUT ${rf_rendered}
        ${rf_render_command}
        DEPENDS ${rf_svg}
        COMMENT "Art: ${rf_sheet} ${rf_name} at ${rf_scale}x"
        VERBATIM)
      if(NOT rf_sheet IN_LIST rf_art_sheets)
        list(APPEND rf_art_sheets ${rf_sheet})
        set(rf_sheet_list_${rf_sheet} "")
        set(rf_sheet_inputs_${rf_sheet} "")
      endif()
      if(rf_scale EQUAL 1)
        set(rf_small_png ${rf_rendered})
      else()
        string(APPEND rf_sheet_list_${rf_sheet} "${rf_name}\t${rf_small_png}\t${rf_rendered}\n")
      endif()
      list(APPEND rf_sheet_inputs_${rf_sheet} ${rf_rendered})
    endif()
  endforeach()
endforeach()

add_custom_command(OUTPUT ${rf_generated_svgs}
  COMMAND ${RF_PYTHON} ${rf_art_dir}/generate.py ${rf_frames_table} ${rf_vehicle_table} ${rf_art_work}/svg
  DEPENDS ${rf_art_modules} ${rf_frames_table} ${rf_vehicle_table}
  COMMENT "Art: SVG sources"
  VERBATIM)

foreach(rf_sheet IN LISTS rf_art_sheets)
  # The frame list changes only when frames.tsv does; rewriting it unchanged would repack every time.
  set(rf_list_file ${rf_art_work}/lists/${rf_sheet}.tsv)
  set(rf_old_list "")
  if(EXISTS ${rf_list_file})
    file(READ ${rf_list_file} rf_old_list)
  endif()
  if(NOT rf_old_list STREQUAL rf_sheet_list_${rf_sheet})
    file(WRITE ${rf_list_file} "${rf_sheet_list_${rf_sheet}}")
  endif()
  # Should the scratch folder be wiped, the missing list makes the build configure again and rewrite it.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rf_list_file})
  set(rf_sheet_outputs
    ${RF_ASSETS_SMALL_DIR}/${rf_sheet}.png ${RF_ASSETS_SMALL_DIR}/${rf_sheet}.plist
    ${RF_ASSETS_MEDIUM_DIR}/${rf_sheet}.png ${RF_ASSETS_MEDIUM_DIR}/${rf_sheet}.plist)
  add_custom_command(OUTPUT ${rf_sheet_outputs}
    COMMAND sheetpack sheet ${rf_sheet} ${rf_list_file} ${RF_ASSETS_SMALL_DIR} ${RF_ASSETS_MEDIUM_DIR}
    DEPENDS sheetpack ${rf_list_file} ${rf_sheet_inputs_${rf_sheet}}
    COMMENT "Art: packing ${rf_sheet}"
    VERBATIM)
  rf_asset_outputs(${rf_sheet_outputs})
endforeach()
