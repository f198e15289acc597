#pragma once
// The fastest vehicle; one wheel picture serves front and rear.

#include "game/vehicles/Vehicle.h"

class SuperCar : public Vehicle {
public:
    static SuperCar* create();
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;

protected:
    friend class Vehicle;
    friend struct engine::Creation;
    SuperCar() = default;
};
