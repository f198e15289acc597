# Particle effects, written in the particle tool's plist format.
set(rf_particle_names accelerate_particles brake_particles explosion_particles fire_particles
    star_particles starfield_particles)
set(rf_particle_outputs "")
foreach(name IN LISTS rf_particle_names)
  list(APPEND rf_particle_outputs ${RF_ASSETS_DIR}/particles/${name}.plist)
endforeach()
add_custom_command(OUTPUT ${rf_particle_outputs}
  COMMAND ${RF_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_plists.py ${RF_ASSETS_DIR}/particles
  COMMAND ${CMAKE_COMMAND} -E touch ${rf_particle_outputs}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_plists.py
  COMMENT "Particles: effect plists"
  VERBATIM)
rf_asset_outputs(${rf_particle_outputs})
