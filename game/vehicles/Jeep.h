#pragma once
// The first vehicle, owned from the start: light, quick to spin in the air.

#include "game/vehicles/Vehicle.h"

class Jeep : public Vehicle {
public:
    static Jeep* create();
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;

protected:
    friend class Vehicle;
    friend struct engine::Creation;
    Jeep() = default;
};
