/*
 * Starts a game set-up with VEHICLE_SUPER and lets the Vehicle base class do the rest.
 */
#include "game/vehicles/SuperCar.h"

SuperCar* SuperCar::create() { return engine::create<SuperCar>(); }

bool SuperCar::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    prepareForRun(VEHICLE_SUPER);
    return Vehicle::setUpForGame(world, explosionBatch, name);
}
