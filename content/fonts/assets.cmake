# The bitmap font, rendered from a font in Debian's packages at 1x and 2x, holding every character of
# the texts and of the German and Polish alphabets.
set(rf_font_file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${rf_font_file})
  message(FATAL_ERROR "Font ${rf_font_file} is missing: scripts/setup installs fonts-dejavu-core")
endif()
set(rf_font_texts ${CMAKE_CURRENT_LIST_DIR}/charset.txt
    ${RF_CONTENT_DIR}/texts/phrases.tsv ${RF_CONTENT_DIR}/texts/achievements.tsv)
# folder, pixel size, outline, page size
foreach(variant "small;32;2;512" "medium;64;4;1024")
  list(GET variant 0 folder)
  list(GET variant 1 px)
  list(GET variant 2 outline)
  list(GET variant 3 page)
  set(out ${RF_ASSETS_DIR}/${folder}/fonts)
  add_custom_command(OUTPUT ${out}/main_font.fnt ${out}/main_font.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND fontgen ${rf_font_file} ${px} ${outline} ${out}/main_font.fnt ${page} ${rf_font_texts}
    DEPENDS fontgen ${rf_font_texts}
    COMMENT "Font: ${folder}/fonts/main_font.fnt"
    VERBATIM)
  rf_asset_outputs(${out}/main_font.fnt ${out}/main_font.png)
endforeach()
