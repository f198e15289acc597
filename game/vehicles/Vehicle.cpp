/*
 * Builds a vehicle from named Box2D scene parts, turns pedal flags into motor settings, and takes
 * a half-finished build apart again. Both set-up paths look up bodies by name, give each a sprite
 * and enable it, noting what they touched in member lists that abandonSetUp walks when a step
 * fails. From then on start has two scheduled callbacks running: one applies the dust rules, the
 * other drives the motors and then the engine pitch. Both read flags that the owner sets from
 * outside, and parts that a set-up left null are skipped.
 */
#include "game/vehicles/Vehicle.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteBatch.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/progress/GameManager.h"
#include "game/scene/PhysicSprite.h"
#include "game/scene/WorldUnits.h"

using world_units::kDegreesPerRadian;
using world_units::kPointsPerMetre;

namespace {

constexpr const char* kDustTexture = "particles/ground_particles.png";
constexpr const char* kAccelerateDust = "particles/accelerate_particles.plist";
constexpr const char* kBrakeDust = "particles/brake_particles.plist";
constexpr const char* kExplosion = "particles/explosion_particles.plist";
constexpr const char* kCarsSheet = "cars_sheet.png";
constexpr const char* kEngineSound = "sounds/engine.ogg";
constexpr size_t kSpriteCapacity = 4;

// Dust thresholds, m/s of the chassis and rad/s of the wheel.
constexpr float kSpinUpBelow = 8.f;
// Used in both directions: accelerate dust needs a spin below it, reverse dust a spin above it.
// Box2D counts counter-clockwise as positive, so a wheel rolling towards +x has a negative spin
// and passes the first test at any speed.
constexpr float kWheelSpin = 5.f;
constexpr float kBrakeDustAbove = 5.f;
// Compared with the signed velocity: -3 m/s lies above it and may raise dust, -9 m/s lies below it
// and stops the dust.
constexpr float kReverseDustAbove = -8.f;

// Added once per update whatever the frame time, so the climb from 1.01 to 2.0 takes about 99
// updates.
constexpr double kPitchStep = 0.01;
constexpr double kTopPitch = 2.0;
constexpr double kLowestPitch = 1.01;  // compared in double, so the float 1.01 start counts as reached

// Restarted only once the last puff has died, so a held pedal does not restart it every frame.
void startDust(engine::ParticleSystem* system) {
    if (system && !system->isActive() && system->particleCount() == 0) system->resetSystem();
}

void stopDust(engine::ParticleSystem* system) {
    if (system && system->isActive()) system->stopSystem();
}

// The type is checked before the cast, so a joint of another type counts as missing and
// buildForGame rejects the scene.
b2WheelJoint* asWheelJoint(b2Joint* joint) {
    return joint && joint->GetType() == e_wheelJoint ? static_cast<b2WheelJoint*>(joint) : nullptr;
}

engine::AudioEngine& audio() { return engine::AudioEngine::shared(); }

}  // namespace

// Defined here, where PhysicSprite and ParticleSystem are complete types; the header only
// forward-declares what its RefPtr lists hold.
Vehicle::Vehicle() = default;
Vehicle::~Vehicle() = default;

// The dust batches sit at z 2, above the sprite batch that a run adds at 0. makeDust uses them
// without a null check, so init must have succeeded before a run is set up.
bool Vehicle::init() {
    if (!Layer::init()) return false;
    accelerateBatch_ = engine::ParticleBatch::create(kDustTexture, kDustCapacity);
    brakeBatch_ = engine::ParticleBatch::create(kDustTexture, kDustCapacity);
    if (!accelerateBatch_ || !brakeBatch_) return false;
    addChild(accelerateBatch_, 2);
    addChild(brakeBatch_, 2);
    return true;
}

// Call it before setUpForGame: springs and tyre friction are computed from these values during the
// build, while the motor settings read them again on each update. The id must be a valid kind.
void Vehicle::prepareForRun(int vehicleId) {
    GameManager* progress = GameManager::getSharedGameManager();
    levels_.engine = progress->getEngineLevel(vehicleId);
    levels_.suspension = progress->getSuspLevel(vehicleId);
    levels_.tires = progress->getTiresLevel(vehicleId);
    levels_.awd = progress->getAWDLevel(vehicleId);
    tuning_ = vehicle_catalogue::kind(vehicleId).tuning;
}

// --- set-up ----------------------------------------------------------------------------------------

bool Vehicle::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    // isSetUp looks at body_, so a second set-up is refused, and a refused call changes nothing.
    if (!world || isSetUp()) return false;
    world_ = world;
    explosionBatch_ = explosionBatch;
    showcase_ = false;
    prefix_.clear();
    // world_ is stored before the build because abandonSetUp needs it to destroy the bodies of a
    // failed one.
    if (!buildForGame(name)) {
        abandonSetUp();
        return false;
    }
    return true;
}

bool Vehicle::buildForGame(const std::string& name) {
    spriteBatch_ = engine::SpriteBatch::create(kCarsSheet, kSpriteCapacity);
    if (!spriteBatch_) return false;
    addChild(spriteBatch_, 0);

    // The loader resolves the name through the file utilities itself, the same way as this check.
    const std::string file = "cars/" + name + ".json";
    if (!engine::FileUtils::getInstance().isFileExist(file)) return false;
    ownsSceneBodies_ = true;  // from here on, whatever the file made is ours to remove on failure
    std::string error;
    if (!loader_.addFromFile(file.c_str(), error, world_)) return false;

    body_ = loader_.getBodyByName("car_body");
    rearWheel_ = loader_.getBodyByName("rear_wheel");
    frontWheel_ = loader_.getBodyByName("front_wheel");
    b2Fixture* rearTyre = loader_.getFixtureByName("rear_wheel_fx");
    b2Fixture* frontTyre = loader_.getFixtureByName("front_wheel_fx");
    frontDriveJoint_ = asWheelJoint(loader_.getJointByName("front_drivejoint"));
    rearDriveJoint_ = asWheelJoint(loader_.getJointByName("rear_drivejoint"));
    airSensor_ = loader_.getFixtureByName("air_sensor");
    std::vector<b2Fixture*> crashSensors;
    loader_.getFixturesByName("explode_sensor", crashSensors);
    // One test for all lookups, before the first of them is dereferenced. At least one crash
    // sensor is required; several may share the name.
    if (!body_ || !rearWheel_ || !frontWheel_ || !rearTyre || !frontTyre || !frontDriveJoint_ || !rearDriveJoint_ ||
        !airSensor_ || crashSensors.empty()) {
        return false;
    }

    // Whole metres, cut towards zero: 12.9 becomes 12 and -0.5 becomes 0.
    startXPos_ = static_cast<int>(body_->GetPosition().x);
    activate(body_);
    activate(rearWheel_);
    activate(frontWheel_);
    // Written directly, not through tagFixture: if a run's set-up fails, these fixtures vanish
    // with their bodies and there is no code to clear.
    rearTyre->GetUserData().pointer = kRearWheelCode;
    frontTyre->GetUserData().pointer = kFrontWheelCode;
    applyTireFriction(rearTyre);
    applyTireFriction(frontTyre);
    if (!buildSprites(name)) return false;
    applySpring(frontDriveJoint_);
    applySpring(rearDriveJoint_);
    airSensor_->GetUserData().pointer = kAirSensorCode;
    for (b2Fixture* sensor : crashSensors) sensor->GetUserData().pointer = kCrashSensorCode;
    return buildDust();
}

bool Vehicle::setUpForMenu(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name,
                           b2dJson loader, engine::SpriteBatch* spriteBatch) {
    // The explosion batch may be null, since destroy checks it, but the sprite batch may not: the
    // showcase makes none of its own.
    if (!world || !spriteBatch || isSetUp()) return false;
    world_ = world;
    explosionBatch_ = explosionBatch;
    spriteBatch_ = spriteBatch;
    // The parameter is spent after this move, so the lookups below go through loader_.
    loader_ = std::move(loader);
    showcase_ = true;
    // Must precede the lookups, which go through partName: with the name "truck", "car_body" is
    // looked up as "truck_car_body".
    prefix_ = name + "_";

    // No drive joints are looked up for the showcase. They stay null, and setMotor ignores them.
    body_ = loader_.getBodyByName(partName("car_body"));
    rearWheel_ = loader_.getBodyByName(partName("rear_wheel"));
    frontWheel_ = loader_.getBodyByName(partName("front_wheel"));
    b2Fixture* rearTyre = loader_.getFixtureByName(partName("rear_wheel_fx"));
    b2Fixture* frontTyre = loader_.getFixtureByName(partName("front_wheel_fx"));
    airSensor_ = loader_.getFixtureByName(partName("air_sensor"));
    // buildSprites stands last so that it runs only when every part was found.
    if (!body_ || !rearWheel_ || !frontWheel_ || !rearTyre || !frontTyre || !airSensor_ || !buildSprites(name)) {
        abandonSetUp();
        return false;
    }
    // Nothing below can fail, so the shared scene is only changed once the vehicle is whole.
    startXPos_ = static_cast<int>(body_->GetPosition().x);
    activate(body_);
    activate(rearWheel_);
    activate(frontWheel_);
    tagFixture(rearTyre, kRearWheelCode);
    tagFixture(frontTyre, kFrontWheelCode);
    tagFixture(airSensor_, kAirSensorCode);
    return true;
}

// Only the fixture is remembered, not its former code: the undo writes 0.
void Vehicle::tagFixture(b2Fixture* fixture, uintptr_t code) {
    fixture->GetUserData().pointer = code;
    taggedFixtures_.push_back(fixture);
}

bool Vehicle::buildSprites(const std::string& name) {
    // One picture serves both wheels of the super car.
    const bool oneWheelPicture = name == vehicle_catalogue::kind(VEHICLE_SUPER).baseName;
    // The chassis is drawn at z 1, over the wheels at 0. All three sprites are tried even if one
    // fails; those that succeeded are already listed for the undo.
    bodySprite_ = attachSprite(body_, name + "_body.png", kChassisTag, 1);
    frontWheelSprite_ = attachSprite(frontWheel_, name + (oneWheelPicture ? "_wheel.png" : "_wheel_f.png"),
                                     kFrontWheelTag, 0);
    rearWheelSprite_ = attachSprite(rearWheel_, name + (oneWheelPicture ? "_wheel.png" : "_wheel_b.png"), kRearWheelTag,
                                    0);
    return bodySprite_ && frontWheelSprite_ && rearWheelSprite_;
}

engine::ParticleSystem* Vehicle::makeDust(const char* file, engine::ParticleBatch* batch) {
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    if (!system) return nullptr;
    batch->addChild(system, 0);
    // A system the batch did not take is not listed, so madeDust_ holds only systems that hang in
    // a batch.
    if (system->parent() != batch) return nullptr;
    madeDust_.emplace_back(system);
    system->stopSystem();  // no dust until the rules start it
    return system;
}

// One system per wheel and pedal, because each wheel's dust starts and stops on its own.
bool Vehicle::buildDust() {
    rearAccelerateParticles_ = makeDust(kAccelerateDust, accelerateBatch_);
    frontAccelerateParticles_ = makeDust(kAccelerateDust, accelerateBatch_);
    rearBrakeParticles_ = makeDust(kBrakeDust, brakeBatch_);
    frontBrakeParticles_ = makeDust(kBrakeDust, brakeBatch_);
    if (!rearAccelerateParticles_ || !frontAccelerateParticles_ || !rearBrakeParticles_ || !frontBrakeParticles_) {
        return false;
    }
    // Needs the wheel sprites, whose height sets the offset, so buildSprites has to come first.
    updatePSpositions();
    return true;
}

PhysicSprite* Vehicle::attachSprite(b2Body* body, const std::string& frameName, int tag, int z) {
    if (!body || !spriteBatch_) return nullptr;
    PhysicSprite* sprite = PhysicSprite::createWithSpriteFrameName(frameName);
    if (!sprite) return nullptr;
    const b2Vec2 p = body->GetPosition();
    sprite->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
    // The body angle is in radians, counter-clockwise; the sprite takes degrees with the opposite
    // sign, so 0.5 rad becomes about -28.6.
    sprite->setRotation(-body->GetAngle() * kDegreesPerRadian);
    sprite->setTag(tag);
    spriteBatch_->addChild(sprite, z, tag);
    if (sprite->parent() != spriteBatch_) return nullptr;  // a frame of another sheet
    // Body and sprite are bound only after the parent check, so a failed attach leaves no pointer
    // to the sprite in the body's user data.
    sprite->setPhysics(body, world_);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
    madeSprites_.emplace_back(sprite);
    return sprite;
}

// Call it once per body. A second entry would record the body as enabled and, being restored last,
// would override the true earlier state. setActive works from the same list, so a body not passed
// through here is not switched by it.
void Vehicle::activate(b2Body* body) {
    if (!body) return;
    enabledBefore_.emplace_back(body, body->IsEnabled());
    body->SetEnabled(true);
}

void Vehicle::applySpring(b2WheelJoint* joint) const {
    if (!joint) return;
    const SpringSetting s = drive::spring(tuning_, levels_);
    float stiffness = 0.f;
    float damping = 0.f;
    // Turns frequency and damping ratio into the joint's own units using the masses of both
    // bodies, so the result holds only for these masses. With an effective mass of 2 kg, 4 Hz and
    // ratio 0.7 give a stiffness of about 1263 and a damping of about 70.
    b2LinearStiffness(stiffness, damping, s.frequencyHz, s.dampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

// Box2D leaves contacts that already exist at their old friction, so a change made while the tyre
// touches the ground does not reach that contact.
void Vehicle::applyTireFriction(b2Fixture* fixture) const {
    if (fixture) fixture->SetFriction(drive::tireFriction(tuning_, levels_));
}

// Works from the lists and flags, so it can be called after any step of a set-up. Sprites let go
// of their bodies first, because in a run the bodies are destroyed next. Afterwards isSetUp is
// false and a new attempt is accepted.
void Vehicle::abandonSetUp() {
    for (engine::RefPtr<PhysicSprite>& sprite : madeSprites_) {
        if (b2Body* body = sprite->getBody()) {
            // Cleared only while it still points to this sprite; a sprite attached to the same
            // body later has replaced it.
            if (body->GetUserData().pointer == reinterpret_cast<uintptr_t>(sprite.get()))
                body->GetUserData().pointer = 0;
        }
        sprite->setPhysics(nullptr, nullptr);
        sprite->removeFromParent(true);
    }
    madeSprites_.clear();
    for (engine::RefPtr<engine::ParticleSystem>& system : madeDust_) system->removeFromParent(true);
    madeDust_.clear();
    // Destroying a run's bodies takes their fixtures and joints along, so nothing on them needs
    // restoring. The showcase's bodies belong to a shared scene and get their enabled state and
    // codes put back instead.
    if (ownsSceneBodies_) {
        // The joints go with their bodies.
        for (b2Body* body : loader_.getBodies()) world_->DestroyBody(body);
    } else {
        for (auto& [body, wasEnabled] : enabledBefore_) body->SetEnabled(wasEnabled);
        for (b2Fixture* fixture : taggedFixtures_) fixture->GetUserData().pointer = 0;
    }
    // Must be emptied, or setActive would later reach bodies that no longer exist.
    enabledBefore_.clear();
    taggedFixtures_.clear();
    // The showcase's batch was handed in by the caller and stays where it is.
    if (spriteBatch_ && !showcase_) spriteBatch_->removeFromParent(true);

    // The old loader still maps names to the bodies just removed. The two dust batches are kept:
    // they come from init and serve the next attempt.
    loader_ = b2dJson();
    world_ = nullptr;
    body_ = nullptr;
    airSensor_ = nullptr;
    bodySprite_ = nullptr;
    frontDriveJoint_ = nullptr;
    rearDriveJoint_ = nullptr;
    spriteBatch_ = nullptr;
    explosionBatch_ = nullptr;
    frontWheel_ = nullptr;
    rearWheel_ = nullptr;
    frontWheelSprite_ = nullptr;
    rearWheelSprite_ = nullptr;
    rearAccelerateParticles_ = nullptr;
    frontAccelerateParticles_ = nullptr;
    rearBrakeParticles_ = nullptr;
    frontBrakeParticles_ = nullptr;
    startXPos_ = 0;
    ownsSceneBodies_ = false;
    showcase_ = false;
    prefix_.clear();
}

// --- driving ---------------------------------------------------------------------------------------

void Vehicle::start() {
    // Scheduled apart from update, so the dust rules keep running after update has unscheduled
    // itself at the end of the run.
    schedule("vehicle_dust", [this](float dt) { updateParticles(dt); });
    // With a loop already playing, another start does not begin a second one.
    if (engineSoundId_ == -1 && GameManager::getSharedGameManager()->isSoundEnabled()) {
        const engine::EffectId id = audio().playEffect(kEngineSound, true, enginePitch_, 0.f, 1.f);
        if (id != engine::kNoEffect && id != kNoEffectId) {
            engineSoundId_ = static_cast<int>(id);
            audio().setEffectPitch(id, enginePitch_);
        }
    }
    scheduleUpdate();
}

void Vehicle::update(float dt) {
    if (endGame_) {
        // A joint motor keeps its last setting between steps, so it has to be set to coast once
        // before the updates cease. The call is virtual and reaches a kind's own motors too.
        turnOffEngine();
        stopEngineSound();
        unscheduleUpdate();
        return;
    }
    if (brake_) brake();
    else if (accelerate_) accelerate();
    else turnOffEngine();
    updateEngineSound(dt);
}

// Sets the spin outright instead of applying a torque, so it does not depend on the chassis' mass
// and is renewed on each update while the pedal is held. On the ground it does nothing.
void Vehicle::spinInAir(float angularVelocity) {
    if (inAir_ && body_) body_->SetAngularVelocity(angularVelocity);
}

void Vehicle::accelerate() {
    spinInAir(tuning_.airSpin);  // nose up
    applyMotors(drive::accelerate(tuning_, levels_));
}

void Vehicle::brake() {
    spinInAir(-tuning_.airSpin);  // nose down
    // The signed forward speed goes in, so the setting can change while the pedal stays down.
    applyMotors(drive::brake(tuning_, levels_, forwardSpeed()));
}

void Vehicle::turnOffEngine() { applyMotors(drive::coast()); }

// Both wheels get the same target speed; front and rear differ only in their torque limits.
void Vehicle::applyMotors(const MotorSetting& setting) {
    setMotor(rearDriveJoint_, setting.rearTorque, setting.speed);
    setMotor(frontDriveJoint_, setting.frontTorque, setting.speed);
}

// The motor stays enabled throughout; a torque limit of 0 is what lets a wheel turn freely.
void Vehicle::setMotor(b2WheelJoint* joint, float maxTorque, float speed) {
    if (!joint) return;
    joint->EnableMotor(true);
    joint->SetMaxMotorTorque(maxTorque);
    joint->SetMotorSpeed(speed);
}

void Vehicle::setActive(bool active) {
    // Every body the set-up brought in, the kinds' extra bodies included.
    for (auto& entry : enabledBefore_) entry.first->SetEnabled(active);
}

// Nothing is deleted: sprites are hidden and bodies disabled, so the pointers stay valid. Box2D
// forbids enabling or disabling a body while the world is stepping, so do not call this from a
// contact callback.
void Vehicle::destroy() {
    GameManager::getSharedGameManager()->playExplosion();
    if (explosionBatch_ && bodySprite_) {
        if (engine::ParticleSystem* explosion = engine::ParticleSystem::create(kExplosion)) {
            // The explosion is not listed in madeDust_; it removes itself when it has finished.
            explosion->setAutoRemoveOnFinish(true);
            explosion->setPosition(bodySprite_->position());
            explosionBatch_->addChild(explosion, 0);
        }
    }
    for (engine::RefPtr<PhysicSprite>& sprite : madeSprites_) sprite->setVisible(false);
    for (b2Body* part : {body_, frontWheel_, rearWheel_}) {
        if (part) part->SetEnabled(false);
    }
}

// --- dust ------------------------------------------------------------------------------------------

void Vehicle::updateParticles(float) {
    // update no longer reads the pedals by now, but the rules below do: clearing them makes the
    // running dust stop.
    if (endGame_) {
        accelerate_ = false;
        brake_ = false;
    }
    if (!body_ || !rearAccelerateParticles_) return;  // the showcase has no dust
    const float v = body_->GetLinearVelocity().x;
    struct Wheel {
        b2Body* body;
        bool onGround;
        engine::ParticleSystem* accelerateDust;
        engine::ParticleSystem* brakeDust;
    };
    // Pairs each wheel with its own contact flag and dust, so one wheel can throw dust while the
    // other is in the air.
    const Wheel wheels[] = {
        {rearWheel_, showRearParticles_, rearAccelerateParticles_, rearBrakeParticles_},
        {frontWheel_, showFrontParticles_, frontAccelerateParticles_, frontBrakeParticles_},
    };
    for (const Wheel& wheel : wheels) {
        const float spin = wheel.body->GetAngularVelocity();
        // Between start and stop lies a gap where the dust stays as it is. With accelerate held on
        // the ground, v 3 and spin -20 start it, v 3 and spin 6 change nothing, and v 9 stops it.
        if (!wheel.onGround) stopDust(wheel.accelerateDust);
        else if (v < kSpinUpBelow && spin < kWheelSpin && accelerate_ && !brake_) startDust(wheel.accelerateDust);
        else if (v > kSpinUpBelow || !accelerate_ || brake_) stopDust(wheel.accelerateDust);

        if (v == 0.f) continue;  // standing: the brake is turning into reverse, leave its dust be
        if (!wheel.onGround) {
            stopDust(wheel.brakeDust);
        } else if (v > 0.f) {
            // Rolling forwards with the brake held, 6 m/s starts the dust, 4 m/s stops it and
            // exactly 5 leaves it alone.
            if (v > kBrakeDustAbove && brake_) startDust(wheel.brakeDust);
            else if (v < kBrakeDustAbove || !brake_) stopDust(wheel.brakeDust);
        } else {
            // Rolling backwards, the wheel must also spin in reverse: v -3 with spin 7 starts the
            // dust, v -3 with spin 2 leaves it, v -9 stops it.
            if (v > kReverseDustAbove && spin > kWheelSpin && brake_) startDust(wheel.brakeDust);
            else if (v < kReverseDustAbove || !brake_) stopDust(wheel.brakeDust);
        }
    }
}

void Vehicle::placeDust(engine::ParticleSystem* system, b2Body* wheel, PhysicSprite* wheelSprite) {
    if (!system || !wheel || !wheelSprite) return;
    const b2Vec2 p = wheel->GetPosition();
    // Half the picture's height below the wheel's centre, whatever the wheel's rotation: 20 points
    // down for a picture 40 points high.
    system->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre - wheelSprite->contentSize().height * 0.5f);
}

void Vehicle::updatePSpositions() {
    placeDust(rearAccelerateParticles_, rearWheel_, rearWheelSprite_);
    placeDust(frontAccelerateParticles_, frontWheel_, frontWheelSprite_);
    placeDust(rearBrakeParticles_, rearWheel_, rearWheelSprite_);
    placeDust(frontBrakeParticles_, frontWheel_, frontWheelSprite_);
}

// --- engine sound ----------------------------------------------------------------------------------

void Vehicle::updateEngineSound(float) {
    if (engineSoundId_ == -1) return;
    const float v = forwardSpeed();
    // The brake lowers the pitch while it slows forward motion and raises it once the vehicle
    // rolls backwards. At exactly 0 only the accelerate pedal counts.
    if (brake_ && v > 0.f) changePitch(false);
    else changePitch(accelerate_ || (brake_ && v < 0.f));
}

// The limit is tested before the step, so the pitch can pass 2.0 by less than one step. At either
// limit the audio engine is not called.
void Vehicle::changePitch(bool raise) {
    double pitch = enginePitch_;
    if (raise && pitch < kTopPitch) pitch += kPitchStep;
    else if (!raise && pitch > kLowestPitch) pitch -= kPitchStep;
    else return;
    enginePitch_ = static_cast<float>(pitch);
    audio().setEffectPitch(static_cast<engine::EffectId>(engineSoundId_), enginePitch_);
}

// Resetting the id makes further calls harmless and lets start play the loop again, at the pitch
// last reached.
void Vehicle::stopEngineSound() {
    if (engineSoundId_ == -1) return;
    audio().stopEffect(static_cast<engine::EffectId>(engineSoundId_));
    engineSoundId_ = -1;
}

// The id is kept, unlike in stopEngineSound, so that resumeEngineSound can find the same loop.
void Vehicle::pauseEngineSound() {
    if (engineSoundId_ != -1) audio().pauseEffect(static_cast<engine::EffectId>(engineSoundId_));
}

void Vehicle::resumeEngineSound() {
    if (engineSoundId_ != -1) audio().resumeEffect(static_cast<engine::EffectId>(engineSoundId_));
}

// The contact flags are the ones that gate the dust. Before set-up the motion fields keep the
// defaults of VehicleState.
VehicleState Vehicle::state() const {
    VehicleState s;
    s.inAir = inAir_;
    s.rearWheelOnGround = showRearParticles_;
    s.frontWheelOnGround = showFrontParticles_;
    if (body_) {
        s.angle = body_->GetAngle();
        s.angularVelocity = body_->GetAngularVelocity();
        s.linearVelocity = body_->GetLinearVelocity();
        s.position = body_->GetPosition();
    }
    return s;
}
