#pragma once
// A coin on the track: worth its value times the run's multiplier, and leaves with a sound and a
// sparkle in the level's particle batch.

#include "engine/core/Ref.h"
#include "game/scene/PhysicSprite.h"

namespace engine {
class ParticleBatch;
class ParticleSystem;
}  // namespace engine

class Coin : public PhysicSprite {
public:
    static constexpr int kTag = 10;

    static Coin* createWithSpriteFrameName(const std::string& frameName);

    void setValue(int value) { value_ = value; }
    int getValue() const { return value_; }
    // The sparkle is made now and added to the batch when the coin is taken.
    void setParticleBN(engine::ParticleBatch* batch);
    engine::ParticleSystem* getParticles() const { return particles_.get(); }

    void destroyAction() override;

private:
    int value_ = 1;
    engine::ParticleBatch* batch_ = nullptr;
    engine::RefPtr<engine::ParticleSystem> particles_;
};
