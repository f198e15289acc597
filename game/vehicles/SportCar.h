#pragma once
// Low and fast on the flat, with a stiff suspension.

#include "game/vehicles/Vehicle.h"

class SportCar : public Vehicle {
public:
    static SportCar* create();
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;

protected:
    friend class Vehicle;
    friend struct engine::Creation;
    SportCar() = default;
};
