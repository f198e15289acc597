#pragma once
// A quad bike: grippy tyres, a slow top speed, the rider's head a body of its own.

#include "game/vehicles/VehicleWithHead.h"

class QuadVehicle : public VehicleWithHead {
public:
    static QuadVehicle* create();
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;

protected:
    friend class Vehicle;
    friend struct engine::Creation;
    QuadVehicle() : VehicleWithHead("quad_head.png") {}
};
