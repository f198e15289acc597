#pragma once
// An open vehicle whose driver's head is a body of its own ("head_body"), shown over the wheels at the
// chassis' level. It follows setActive; a crash only hides its picture. Any of its fixtures named
// "explode_sensor" is a crash sensor like the chassis' own.

#include "game/vehicles/Vehicle.h"

class VehicleWithHead : public Vehicle {
public:
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;
    bool setUpForMenu(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name, b2dJson loader,
                      engine::SpriteBatch* spriteBatch) override;

    b2Body* getHeadBody() const { return headBody_; }
    PhysicSprite* getHeadSprite() const { return headSprite_; }

protected:
    explicit VehicleWithHead(std::string headFrame) : headFrame_(std::move(headFrame)) {}

private:
    bool addHead();

    std::string headFrame_;
    PhysicSprite* headSprite_ = nullptr;
    b2Body* headBody_ = nullptr;
};
