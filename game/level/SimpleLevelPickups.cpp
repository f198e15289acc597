// The level's pickups, bridges and the contact pass that turns touching fixtures into game events.

#include <algorithm>
#include <string>

#include "engine/render/SpriteBatch.h"
#include "game/level/Coin.h"
#include "game/level/ContactListener.h"
#include "game/level/SimpleLevel.h"
#include "game/level/Star.h"
#include "game/level/TimeAdder.h"
#include "game/overlays/UiLayer.h"
#include "game/scene/WorldUnits.h"
#include "game/vehicles/Vehicle.h"

using world_units::kDegreesPerRadian;
using world_units::kPointsPerMetre;

namespace {

// Shared by schedule and unschedule in handleContacts: the air-time timer stops on landing only if
// both use the same key.
constexpr const char* kUpdateAirTimeKey = "updateAirTime";

// Null for a body that was never given a sprite, so callers test the result. The cast checks
// nothing: a body's user data must hold a PhysicSprite or zero.
PhysicSprite* spriteOf(b2Body* body) { return reinterpret_cast<PhysicSprite*>(body->GetUserData().pointer); }

bool isPickupTag(int tag) { return tag == Coin::kTag || tag == TimeAdder::kTag || tag == Star::kTag; }

// What a vehicle stands on: the ground or a bridge plank.
bool isGround(uintptr_t code) { return code == SimpleLevel::kGroundCode || code == SimpleLevel::kBridgePlankCode; }

// {a, b} == {x, y} in either order.
bool isPair(uintptr_t a, uintptr_t b, uintptr_t x, uintptr_t y) { return (a == x && b == y) || (a == y && b == x); }

}  // namespace

// Wheels are known by their fixture codes; every other part by its body's sprite hanging in the
// vehicle's own batch. A body without a sprite is no part.
bool SimpleLevel::isVehiclePart(b2Fixture* fixture) const {
    const uintptr_t code = fixture->GetUserData().pointer;
    if (code == Vehicle::kRearWheelCode || code == Vehicle::kFrontWheelCode) return true;
    // Every body of the vehicle, the kinds' extra wheels and heads too, shows its picture in its batch.
    const PhysicSprite* sprite = spriteOf(fixture->GetBody());
    return sprite && sprite->parent() == vehicle_->getSpriteBatch();
}

// Ties sprite and body together in both directions: the sprite gets the body, and the body's user
// data gets the sprite, which is how the contact pass gets from a touching fixture to its pickup.
// The fixtures get no code here.
void SimpleLevel::dressPickup(PhysicSprite* sprite, b2Body* body) {
    sprite->setPhysics(body, world_.get());
    spriteBatch_->addChild(sprite, 0);
    body->SetEnabled(true);
    const b2Vec2 p = body->GetPosition();
    sprite->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
    // The sign flips because the body's angle and the sprite's rotation count in opposite
    // directions.
    sprite->setRotation(-(body->GetAngle() * kDegreesPerRadian));
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
    claimBody(body);
}

void SimpleLevel::dressCoin(b2Body* body) {
    Coin* coin = Coin::createWithSpriteFrameName("ostrel_coin.png");
    // Without a sprite the body is left as the loader made it, neither enabled nor claimed here.
    if (!coin) return;
    // The worth before the multiplier: picked up at a multiplier of 3, this coin adds 3.
    coin->setValue(1);
    coin->setParticleBN(starParticleBatch_);
    dressPickup(coin, body);
}

void SimpleLevel::dressClock(b2Body* body) {
    if (TimeAdder* clock = TimeAdder::createWithSpriteFrameName("clock.png")) dressPickup(clock, body);
}

void SimpleLevel::dressStar(b2Body* body, int number) {
    Star* star = Star::createWithSpriteFrameName("star.png");
    if (!star) return;
    star->setID(number);
    star->setParticleBN(starParticleBatch_);
    dressPickup(star, body);
}

void SimpleLevel::dressPlank(b2Body* body) {
    body->SetEnabled(true);
    // Codes are set before the sprite is made, so a plank without a picture still bears the car
    // and counts as ground in the contact pass.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = kBridgePlankCode;
    PhysicSprite* plank = PhysicSprite::createWithSpriteFrameName("bridge.png");
    if (!plank) return;
    plank->setPhysics(body, world_.get());
    plank->setTag(kBridgePlankTag);
    spriteBatch_->addChild(plank, 1);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(plank);
    claimBody(body);
}

void SimpleLevel::placeStar(const b2dJson& loader, int number) {
    b2Body* body = loader.getBodyByName("star" + std::to_string(number));
    if (!body) return;
    // One character per star number, '1' meaning already collected. With "010", star 1 is removed
    // while stars 0 and 2 are dressed; a number past the end of the string counts as not
    // collected.
    const bool collectedBefore = number >= 0 && static_cast<size_t>(number) < starState_.size() &&
                                 starState_[static_cast<size_t>(number)] == '1';
    if (collectedBefore) {
        // Claimed although it goes at once: otherwise the chunk's cleaning would take the
        // destroyed body for one still to be removed.
        claimBody(body);
        world_->DestroyBody(body);
    } else dressStar(body, number);
}

// Chunk 0 gets all its coins in one go, looked up by name; later chunks go through
// initCoinsForRepeat, one coin a call.
void SimpleLevel::initCoins() {
    std::vector<b2Body*> bodies;
    loaders_[0].getBodiesByName("coin", bodies);
    for (b2Body* body : bodies) dressCoin(body);
}

void SimpleLevel::initTimeAdders() {
    std::vector<b2Body*> bodies;
    loaders_[0].getBodiesByName("timeAdder", bodies);
    for (b2Body* body : bodies) dressClock(body);
}

void SimpleLevel::initBridge() {
    std::vector<b2Body*> bodies;
    loaders_[0].getBodiesByName("bridge_part", bodies);
    for (b2Body* body : bodies) dressPlank(body);
}

void SimpleLevel::initStars() {
    for (int i = 0; i < kStarsPerChunk; ++i) placeStar(loaders_[0], i);
}

// Dresses one coin a call and returns true once none is left. The call that dresses the last coin
// still returns false, so three coins take four calls; an empty list is done on the first.
bool SimpleLevel::initCoinsForRepeat() {
    const b2dJson& loader = loaders_[static_cast<size_t>(chunkNumber_)];
    if (coinPlaceIndex_ >= loader.coinBodies.size()) return true;
    dressCoin(loader.coinBodies[coinPlaceIndex_++]);
    return false;
}

bool SimpleLevel::initTimeAddersForRepeat() {
    const b2dJson& loader = loaders_[static_cast<size_t>(chunkNumber_)];
    if (timeAdderPlaceIndex_ >= loader.timeAdderBodies.size()) return true;
    dressClock(loader.timeAdderBodies[timeAdderPlaceIndex_++]);
    return false;
}

bool SimpleLevel::initStarsForRepeat() {
    const int chunk = chunkNumber_;
    // Star numbers run on from chunk to chunk: chunk 1 has 20 to 39, chunk 2 has 40 to 59. Chunks
    // from kStarChunks on have none.
    if (chunk >= kStarChunks || nextStarNumber_ >= kStarsPerChunk * chunk + kStarsPerChunk) return true;
    placeStar(loaders_[static_cast<size_t>(chunk)], nextStarNumber_);
    // Moves on even when the star was missing or collected before, so a call may place nothing and
    // still return false.
    ++nextStarNumber_;
    return false;
}

// Unlike the coin, clock and star versions, this returns true on the very call that dresses the
// last plank: three planks take three calls.
bool SimpleLevel::initBridgeForRepeat() {
    const b2dJson& loader = loaders_[static_cast<size_t>(chunkNumber_)];
    if (plankPlaceIndex_ < loader.bridgePartBodies.size()) dressPlank(loader.bridgePartBodies[plankPlaceIndex_++]);
    return plankPlaceIndex_ >= loader.bridgePartBodies.size();
}

// A bridge the car has left sways on for seconds, every plank solved each step, though nothing touches it
// again unless the car turns back, and then the touch wakes it. The whole bridge must sleep at once: one
// awake plank wakes the planks joined to it.
void SimpleLevel::restBridgesLeftBehind() {
    if (++framesSinceBridgesRested_ < kBridgeRestEveryFrames) return;
    framesSinceBridgesRested_ = 0;
    const float behind = chassisPosition().x - kBridgeRestBehindMetres;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        // With the chassis at x = 180 the limit is 130: a plank at 120 is put to sleep, one at 140
        // is left alone.
        if (!body->IsAwake() || body->GetType() != b2_dynamicBody || body->GetPosition().x > behind) continue;
        const auto* sprite = reinterpret_cast<const PhysicSprite*>(body->GetUserData().pointer);
        if (sprite && sprite->tag() == kBridgePlankTag) body->SetAwake(false);
    }
}

// Reads the contacts into flags and a list of pickups first, and acts on them only after the loop,
// so nothing is taken while the contacts are being walked. Then come the air state, the pickups
// and last the crash.
void SimpleLevel::handleContacts() {
    std::vector<b2Body*> pickups;
    bool inAir = true;
    bool rearOnGround = false;
    bool frontOnGround = false;
    bool crash = false;
    bool partTouches = false;  // a wheel or the chassis on the ground or a plank, whatever the air sensor says

    for (const MyContact& contact : contactListener_->contacts()) {
        const uintptr_t a = contact.fixtureA->GetUserData().pointer;
        const uintptr_t b = contact.fixtureB->GetUserData().pointer;
        if (vehicle_ &&
            ((isGround(a) && isVehiclePart(contact.fixtureB)) || (isGround(b) && isVehiclePart(contact.fixtureA))))
            partTouches = true;
        // Pickup fixtures have no code, so these pairs are told apart by the sprites' tags. Only
        // the chassis body collects; a wheel touching a coin does not.
        if (a == 0 || b == 0) {
            b2Body* bodyA = contact.fixtureA->GetBody();
            b2Body* bodyB = contact.fixtureB->GetBody();
            PhysicSprite* spriteA = spriteOf(bodyA);
            PhysicSprite* spriteB = spriteOf(bodyB);
            if (!spriteA || !spriteB) continue;
            b2Body* taken = nullptr;
            if (spriteA->tag() == Vehicle::kChassisTag && isPickupTag(spriteB->tag())) taken = bodyB;
            else if (isPickupTag(spriteA->tag()) && spriteB->tag() == Vehicle::kChassisTag) taken = bodyA;
            // Several fixtures of the chassis can touch the same pickup in one pass; listing its
            // body once keeps it from counting twice.
            if (taken && std::find(pickups.begin(), pickups.end(), taken) == pickups.end()) pickups.push_back(taken);
        } else if (isPair(a, b, Vehicle::kAirSensorCode, kGroundCode) ||
                   isPair(a, b, Vehicle::kAirSensorCode, kBridgePlankCode)) {
            inAir = false;
        } else if (isPair(a, b, kGroundCode, Vehicle::kRearWheelCode)) {
            // Ground only: a wheel on a plank leaves this false, so it asks for no particles.
            rearOnGround = true;
        } else if (isPair(a, b, kGroundCode, Vehicle::kFrontWheelCode)) {
            frontOnGround = true;
        } else if (isPair(a, b, Vehicle::kCrashSensorCode, kGroundCode) ||
                   isPair(a, b, Vehicle::kCrashSensorCode, kBridgePlankCode)) {
            crash = true;
        }
    }

    if (finished_) {
        // Counts as landed once the run is over, so a jump still under way has its timer stopped
        // and its label hidden below.
        inAir = false;
        rearOnGround = frontOnGround = false;
    }

    if (vehicle_) {
        // The pedals spin the chassis while the air sensor is free, but a jump is only one while nothing
        // of the vehicle touches: the sensor covers the chassis' lower half, and a wheel past its end or
        // the hull above it can be down (a truck riding a slope nose first on its front wheel) with the
        // sensor touching nothing.
        const bool airborne = inAir && !partTouches;
        // Acts on the change only. The counters are cleared at take-off, not on landing, so the
        // last jump's figures stay readable until the next one.
        if (!airborne_ && airborne) {
            jumpBonus_ = 0;
            jumpCounter_ = 0;
            hud_->setAirTimeLabelVisibility(true);
            schedule(
                kUpdateAirTimeKey, [this](float dt) { updateAirTime(dt); }, 1.f);
        } else if (airborne_ && !airborne) {
            hud_->setAirTimeLabelVisibility(false);
            unschedule(kUpdateAirTimeKey);
        }
        airborne_ = airborne;
        // Gets the sensor's answer, not airborne: with the sensor free and the front wheel down,
        // the vehicle is told it is in the air while no jump is timed.
        vehicle_->setInAir(inAir);
        vehicle_->setShowParticles(rearOnGround, frontOnGround);
    }

    for (b2Body* body : pickups) {
        PhysicSprite* sprite = spriteOf(body);
        if (!sprite) continue;
        switch (sprite->tag()) {
            case TimeAdder::kTag: {
                // The clock refills to kClockSeconds rather than adding to it: taken with 12
                // seconds left, it sets 40 and the label shows 28.
                const int before = timeLeft_;
                timeLeft_ = kClockSeconds;
                hud_->updateTimeLabel(timeLeft_);
                hud_->showBonusTimeLabel(kClockSeconds - before);
                break;
            }
            case Coin::kTag:
                runCoins_ += static_cast<Coin*>(sprite)->getValue() * coinMultiplier_;
                hud_->updateCoinLabel(runCoins_);
                break;
            case Star::kTag:
                collectedStarIds_.push_back(static_cast<Star*>(sprite)->getID());
                ++starsCollected_;
                hud_->updateStarLabel(starsCollected_);
                break;
            default: break;
        }
        // Last, since the cases above still read the coin's value and the star's number from the
        // sprite.
        sprite->destroy();
    }

    // Handled after the pickups, so those touched in the same pass still count. A crash after the
    // run has ended is ignored.
    if (crash && !finished_) {
        if (vehicle_) vehicle_->destroy();
        finishGame();
    }
}
