/*
 * Passes VEHICLE_PICKUP to prepareForRun() ahead of the common set-up, which decides success or
 * failure.
 */
#include "game/vehicles/PickUp.h"

PickUp* PickUp::create() { return engine::create<PickUp>(); }

bool PickUp::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    prepareForRun(VEHICLE_PICKUP);
    return Vehicle::setUpForGame(world, explosionBatch, name);
}
