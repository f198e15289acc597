/*
 * Declares a pickup sprite that carries a number and its own sparkle particles, which are handed
 * over with their batch before the star is taken.
 */
#pragma once
// One of the landscape's hundred stars: collected once for ever, by number.

#include "engine/core/Ref.h"
#include "game/scene/PhysicSprite.h"

namespace engine {
class ParticleBatch;
class ParticleSystem;
}  // namespace engine

class Star : public PhysicSprite {
public:
    static constexpr int kTag = 30;
    static constexpr int kSparkleParticles = 10;

    static Star* createWithSpriteFrameName(const std::string& frameName);

    void setID(int number) { number_ = number; }
    int getID() const { return number_; }
    void setParticleBN(engine::ParticleBatch* batch);
    engine::ParticleSystem* getParticles() const { return particles_.get(); }

    void destroyAction() override;

private:
    int number_ = 0;
    // Held by plain pointer, so the star does not keep the batch alive; the particles below are
    // held by reference.
    engine::ParticleBatch* batch_ = nullptr;
    engine::RefPtr<engine::ParticleSystem> particles_;
};
