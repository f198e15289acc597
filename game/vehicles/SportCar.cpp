/*
 * Gives prepareForRun() the sport car's constant, then returns what the common Vehicle set-up
 * reports.
 */
#include "game/vehicles/SportCar.h"

SportCar* SportCar::create() { return engine::create<SportCar>(); }

bool SportCar::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    prepareForRun(VEHICLE_SPORT_CAR);
    return Vehicle::setUpForGame(world, explosionBatch, name);
}
