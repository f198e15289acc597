/*
 * Selects VEHICLE_BUGGY through prepareForRun() before handing the set-up to VehicleWithHead,
 * whose result it returns.
 */
#include "game/vehicles/Buggy.h"

Buggy* Buggy::create() { return engine::create<Buggy>(); }

bool Buggy::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    prepareForRun(VEHICLE_BUGGY);
    return VehicleWithHead::setUpForGame(world, explosionBatch, name);
}
