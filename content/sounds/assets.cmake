# Sounds, synthesized by tools/soundgen: effects, the engine loop and the music loop.
foreach(name engine coin click star clock_pick cash_in achievement explosion splash music)
  set(out ${RF_ASSETS_DIR}/sounds/${name}.ogg)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RF_ASSETS_DIR}/sounds
    COMMAND soundgen ${name} ${out}
    DEPENDS soundgen
    COMMENT "Sound: sounds/${name}.ogg"
    VERBATIM)
  rf_asset_outputs(${out})
endforeach()
