/*
 * Prepares the run as VEHICLE_JEEP, then leaves the set-up and its result to Vehicle.
 */
#include "game/vehicles/Jeep.h"

Jeep* Jeep::create() { return engine::create<Jeep>(); }

bool Jeep::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    prepareForRun(VEHICLE_JEEP);
    return Vehicle::setUpForGame(world, explosionBatch, name);
}
