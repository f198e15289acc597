#pragma once
// The heavy truck: a third, driven wheel between the other two. The middle wheel is driven like the rear
// one, gets no front share and no fixture code (it throws no dust and does not count as ground contact).

#include "game/vehicles/Vehicle.h"

class Truck : public Vehicle {
public:
    static Truck* create();

    void accelerate() override;
    void brake() override;
    void turnOffEngine() override;
    bool setUpForMenu(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name, b2dJson loader,
                      engine::SpriteBatch* spriteBatch) override;
    bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) override;

    b2Body* getMiddleWheel() const { return middleWheel_; }
    PhysicSprite* getMiddleWheelSprite() const { return middleWheelSprite_; }
    b2WheelJoint* getMiddleDriveJoint() const { return middleDriveJoint_; }

protected:
    friend class Vehicle;
    friend struct engine::Creation;
    Truck() = default;

private:
    bool addMiddleWheel(bool withDrive);

    b2Body* middleWheel_ = nullptr;
    PhysicSprite* middleWheelSprite_ = nullptr;
    b2WheelJoint* middleDriveJoint_ = nullptr;
};
