#pragma once
// A long wheelbase with an all-round engine.

#include "game/vehicles/Vehicle.h"

class PickUp : public Vehicle {
public:
    static PickUp* create();
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;

protected:
    friend class Vehicle;
    friend struct engine::Creation;
    PickUp() = default;
};
