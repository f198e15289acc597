# Language dictionaries and the achievement catalogue, from the two text tables.
set(rf_text_outputs
  ${RF_ASSETS_DIR}/lang/lang_en.plist ${RF_ASSETS_DIR}/lang/lang_de.plist ${RF_ASSETS_DIR}/lang/lang_pl.plist
  ${RF_ASSETS_DIR}/achievements/achievements.plist ${RF_ASSETS_DIR}/achievements/keys.plist)
add_custom_command(OUTPUT ${rf_text_outputs}
  COMMAND ${RF_PYTHON} ${PROJECT_SOURCE_DIR}/tools/textgen/textgen.py
          ${CMAKE_CURRENT_LIST_DIR}/phrases.tsv ${CMAKE_CURRENT_LIST_DIR}/achievements.tsv ${RF_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${rf_text_outputs}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/textgen/textgen.py
          ${CMAKE_CURRENT_LIST_DIR}/phrases.tsv ${CMAKE_CURRENT_LIST_DIR}/achievements.tsv
  COMMENT "Texts: language and achievement property lists"
  VERBATIM)
rf_asset_outputs(${rf_text_outputs})
