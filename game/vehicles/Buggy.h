#pragma once
// The light off-road buggy; its driver's head is a body of its own.

#include "game/vehicles/VehicleWithHead.h"

class Buggy : public VehicleWithHead {
public:
    static Buggy* create();
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;

protected:
    friend class Vehicle;
    friend struct engine::Creation;
    Buggy() : VehicleWithHead("buggy_head.png") {}
};
