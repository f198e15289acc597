#pragma once
// Big wheels and the strongest engine, slow to turn them.

#include "game/vehicles/Vehicle.h"

class MonsterTruck : public Vehicle {
public:
    static MonsterTruck* create();
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;

protected:
    friend class Vehicle;
    friend struct engine::Creation;
    MonsterTruck() = default;
};
