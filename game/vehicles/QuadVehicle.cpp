/*
 * Readies the quad for a game with VEHICLE_QUAD, then runs the set-up for vehicles with a head.
 */
#include "game/vehicles/QuadVehicle.h"

QuadVehicle* QuadVehicle::create() { return engine::create<QuadVehicle>(); }

bool QuadVehicle::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    prepareForRun(VEHICLE_QUAD);
    return VehicleWithHead::setUpForGame(world, explosionBatch, name);
}
