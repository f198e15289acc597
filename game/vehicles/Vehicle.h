#pragma once
// The drivable machine of a run and the showcase model of the garage: a chassis and two wheels joined by
// wheel joints with motors and springs, built from a scene file. Every frame the pedals the level passes
// in set both motors; in the air the pedals spin the chassis; dust flies from the wheels and a looping
// engine sound follows the pedals. The kinds (Jeep ... SuperCar) fill in the tuning and add extra bodies.
//
// The bodies belong to the world and are never destroyed by a set-up vehicle; the sprites, dust systems
// and batches belong to the vehicle through the node tree. A set-up that cannot find a file, a name or a
// picture it needs returns false and leaves nothing of itself behind: no sprite, and in a run none of the
// bodies its scene file created.

#include <box2d/box2d.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "game/scene/b2dJson.h"
#include "game/vehicles/VehicleState.h"
#include "game/vehicles/VehicleTuning.h"

namespace engine {
class ParticleBatch;
class ParticleSystem;
class SpriteBatch;
}  // namespace engine
class PhysicSprite;

class Vehicle : public engine::Layer {
public:
    static constexpr int VEHICLE_JEEP = 0;
    static constexpr int VEHICLE_QUAD = 1;
    static constexpr int VEHICLE_MONSTER_TRUCK = 2;
    static constexpr int VEHICLE_SPORT_CAR = 3;
    static constexpr int VEHICLE_BUGGY = 4;
    static constexpr int VEHICLE_PICKUP = 5;
    static constexpr int VEHICLE_TRUCK = 6;
    static constexpr int VEHICLE_SUPER = 7;

    // Fixture codes the vehicle writes and the level's contact pass reads.
    static constexpr uintptr_t kAirSensorCode = 1;
    static constexpr uintptr_t kRearWheelCode = 3;
    static constexpr uintptr_t kFrontWheelCode = 4;
    static constexpr uintptr_t kCrashSensorCode = 10;
    // Sprite tags in the vehicle's sprite batch.
    static constexpr int kChassisTag = 0;
    static constexpr int kFrontWheelTag = 1;
    static constexpr int kRearWheelTag = 2;
    static constexpr int kMiddleWheelTag = 3;
    static constexpr int kHeadTag = 4;

    static constexpr float kRestPitch = 1.01f;
    static constexpr int kDustCapacity = 120;
    // What some audio layers hand back for "nothing started"; taken as no effect like the engine's own.
    static constexpr unsigned kNoEffectId = 9999;

    // Creates the two dust batches on "particles/ground_particles.png"; false when that texture is missing.
    bool init() override;
    // Per frame once started: the pedals set the motors (brake wins over accelerate), then the engine
    // pitch follows. When the run is over it turns the engine off, stops its sound and stops itself.
    void update(float dt) override;

    virtual void accelerate();
    virtual void brake();
    virtual void turnOffEngine();
    virtual void updateParticles(float dt);
    virtual void updateEngineSound(float dt);
    // The showcase: the given loader's scene already holds this vehicle's bodies under name + "_car_body",
    // name + "_rear_wheel" ...; the sprites go into the given batch.
    virtual bool setUpForMenu(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name,
                              b2dJson loader, engine::SpriteBatch* spriteBatch);
    // A run: adds "cars/" + name + ".json" to the world and dresses it.
    virtual bool setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name);
    // The crash: explosion sound and particles, pictures hidden, bodies out of the simulation.
    virtual void destroy();
    virtual void setActive(bool active);
    // Moves the dust systems to the bottom of their wheels; the level calls it after placing the sprites.
    virtual void updatePSpositions();

    // Starts the dust rules, the engine sound (when sound is on) and the per-frame update.
    void start();

    void setAccelerate(bool held) { accelerate_ = held; }
    void setBrake(bool held) { brake_ = held; }
    bool getAccelerate() const { return accelerate_; }
    bool getBrake() const { return brake_; }
    void setShowParticles(bool rear, bool front) {
        showRearParticles_ = rear;
        showFrontParticles_ = front;
    }
    void setInAir(bool inAir) { inAir_ = inAir; }
    bool getInAir() const { return inAir_; }
    void setEndGame(bool over) { endGame_ = over; }
    bool getEndGame() const { return endGame_; }

    void stopEngineSound();
    void pauseEngineSound();
    void resumeEngineSound();
    int getEngineSoundId() const { return engineSoundId_; }
    float getEnginePitch() const { return enginePitch_; }

    void setPriceAndName(long price, const std::string& name) {
        price_ = price;
        name_ = name;
    }
    void setName(const std::string& name) { name_ = name; }
    long getPrice() const { return price_; }
    const std::string& getName() const { return name_; }

    b2Body* getBody() const { return body_; }
    PhysicSprite* getBodySprite() const { return bodySprite_; }
    int getStartXPos() const { return startXPos_; }
    b2Body* getFrontWheel() const { return frontWheel_; }
    b2Body* getRearWheel() const { return rearWheel_; }
    PhysicSprite* getFrontWheelSprite() const { return frontWheelSprite_; }
    PhysicSprite* getRearWheelSprite() const { return rearWheelSprite_; }
    b2WheelJoint* getFrontDriveJoint() const { return frontDriveJoint_; }
    b2WheelJoint* getRearDriveJoint() const { return rearDriveJoint_; }
    b2Fixture* getAirSensor() const { return airSensor_; }
    engine::SpriteBatch* getSpriteBatch() const { return spriteBatch_; }
    engine::ParticleBatch* getAccelerateBatch() const { return accelerateBatch_; }
    engine::ParticleBatch* getBrakeBatch() const { return brakeBatch_; }
    // Dust at each wheel; null before a run's set-up (the showcase has none).
    engine::ParticleSystem* getRearAccelerateParticles() const { return rearAccelerateParticles_; }
    engine::ParticleSystem* getFrontAccelerateParticles() const { return frontAccelerateParticles_; }
    engine::ParticleSystem* getRearBrakeParticles() const { return rearBrakeParticles_; }
    engine::ParticleSystem* getFrontBrakeParticles() const { return frontBrakeParticles_; }
    const b2dJson& getLoader() const { return loader_; }
    const VehicleTuning& getTuning() const { return tuning_; }
    const UpgradeLevels& getUpgradeLevels() const { return levels_; }
    bool isSetUp() const { return body_ != nullptr; }

    // The chassis' motion and the contact flags, for a driver that is not a person.
    VehicleState state() const;

    ~Vehicle() override;

protected:
    Vehicle();

    // For a run of the given kind: its tuning and the player's upgrade levels from the progress store.
    void prepareForRun(int vehicleId);
    void setTuning(const VehicleTuning& tuning) { tuning_ = tuning; }
    void setUpgradeLevels(const UpgradeLevels& levels) { levels_ = levels; }

    // The scene name of a part: as it is in a run, prefixed with the vehicle's name in the showcase.
    std::string partName(const std::string& part) const { return prefix_ + part; }
    // A sprite of the frame placed on the body, bound to it (the body's user data) and added to the sprite
    // batch; null when the frame is not loaded.
    PhysicSprite* attachSprite(b2Body* body, const std::string& frameName, int tag, int z);
    // Enables the body, remembering how it was so that a failed set-up can put it back.
    void activate(b2Body* body);
    // Writes a fixture code into a shared scene's fixture, to be cleared again if the set-up fails.
    void tagFixture(b2Fixture* fixture, uintptr_t code);
    void applySpring(b2WheelJoint* joint) const;
    void applyTireFriction(b2Fixture* fixture) const;
    static void setMotor(b2WheelJoint* joint, float maxTorque, float speed);
    // Undoes a set-up that failed part way: for the kinds' extra parts, after the base succeeded.
    void abandonSetUp();
    bool isShowcase() const { return showcase_; }
    float forwardSpeed() const { return body_ ? body_->GetLinearVelocity().x : 0.f; }
    b2World* world() const { return world_; }

private:
    bool buildForGame(const std::string& name);
    bool buildSprites(const std::string& name);
    bool buildDust();
    void spinInAir(float angularVelocity);
    void applyMotors(const MotorSetting& setting);
    void placeDust(engine::ParticleSystem* system, b2Body* wheel, PhysicSprite* wheelSprite);
    void changePitch(bool raise);
    engine::ParticleSystem* makeDust(const char* file, engine::ParticleBatch* batch);

    b2World* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Fixture* airSensor_ = nullptr;
    PhysicSprite* bodySprite_ = nullptr;
    b2dJson loader_;
    b2WheelJoint* frontDriveJoint_ = nullptr;
    b2WheelJoint* rearDriveJoint_ = nullptr;
    engine::ParticleBatch* accelerateBatch_ = nullptr;
    engine::ParticleBatch* brakeBatch_ = nullptr;
    engine::SpriteBatch* spriteBatch_ = nullptr;
    bool inAir_ = false;
    VehicleTuning tuning_;
    UpgradeLevels levels_;
    int startXPos_ = 0;
    bool accelerate_ = false;
    bool brake_ = false;
    bool showFrontParticles_ = false;
    bool showRearParticles_ = false;
    bool endGame_ = false;
    int engineSoundId_ = -1;
    float enginePitch_ = kRestPitch;
    engine::ParticleBatch* explosionBatch_ = nullptr;
    b2Body* frontWheel_ = nullptr;
    b2Body* rearWheel_ = nullptr;
    PhysicSprite* frontWheelSprite_ = nullptr;
    PhysicSprite* rearWheelSprite_ = nullptr;
    engine::ParticleSystem* rearAccelerateParticles_ = nullptr;
    engine::ParticleSystem* frontAccelerateParticles_ = nullptr;
    engine::ParticleSystem* rearBrakeParticles_ = nullptr;
    engine::ParticleSystem* frontBrakeParticles_ = nullptr;
    long price_ = 0;
    std::string name_;

    // What a set-up made or changed, so that a failure can undo it.
    std::string prefix_;
    bool showcase_ = false;
    bool ownsSceneBodies_ = false;
    std::vector<engine::RefPtr<PhysicSprite>> madeSprites_;
    std::vector<engine::RefPtr<engine::ParticleSystem>> madeDust_;
    std::vector<std::pair<b2Body*, bool>> enabledBefore_;
    std::vector<b2Fixture*> taggedFixtures_;
};
