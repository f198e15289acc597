/*
 * Makes the monster truck ready for a game: its vehicle constant goes in first, Vehicle's set-up
 * follows.
 */
#include "game/vehicles/MonsterTruck.h"

MonsterTruck* MonsterTruck::create() { return engine::create<MonsterTruck>(); }

bool MonsterTruck::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    prepareForRun(VEHICLE_MONSTER_TRUCK);
    return Vehicle::setUpForGame(world, explosionBatch, name);
}
