#pragma once
// The simulation behind a particle system, free of any drawing or scene graph: it emits particles at the
// configured rate, moves them in gravity or radial mode and retires them when their life is over. Time
// only passes through update(dt), so tests drive it exactly; randomness comes from a seedable source.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/ParticleRandom.h"

namespace engine {

struct Particle {
    Vec2 pos;       // offset from the point it was emitted at
    Vec2 startPos;  // where the emitter was at its birth, in the particle space
    Color4F color;
    Color4F deltaColor;  // per second
    float size = 0.f, deltaSize = 0.f;
    float rotation = 0.f, deltaRotation = 0.f;  // degrees, clockwise
    float timeToLive = 0.f;
    // Gravity mode
    Vec2 velocity;
    float radialAccel = 0.f, tangentialAccel = 0.f;
    // Radial mode
    float angle = 0.f, radiansPerSecond = 0.f;  // radians
    float radius = 0.f, deltaRadius = 0.f;

    Vec2 position() const { return startPos + pos; }
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleConfig config, uint64_t seed = ParticleRandom::takeDefaultSeed());

    // origin: where the emitter is now, in the space its particles live in (see ParticlePositionType).
    void update(float dt, Vec2 origin = {});

    // Stops emitting; live particles run out their lives.
    void stop();
    // Starts over: no particles, emitting again from time 0.
    void reset();

    bool isActive() const { return active_; }
    // Stopped and every particle gone.
    bool isFinished() const { return !active_ && particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    float elapsed() const { return elapsed_; }

    // The most particles alive at once; lowering it drops the youngest beyond the new limit.
    int totalParticles() const { return totalParticles_; }
    void setTotalParticles(int count);
    float emissionRate() const { return emissionRate_; }  // particles per second
    void setEmissionRate(float perSecond);

    // Changes apply to particles emitted from then on.
    ParticleConfig& config() { return config_; }
    const ParticleConfig& config() const { return config_; }
    ParticleRandom& random() { return random_; }

private:
    void emit(Vec2 origin);
    void advance(Particle& p, float dt) const;

    ParticleConfig config_;
    ParticleRandom random_;
    std::vector<Particle> particles_;
    int totalParticles_ = 0;
    float emissionRate_ = 0.f;
    double emitCounter_ = 0.0;
    float elapsed_ = 0.f;
    bool active_ = true;
};

}  // namespace engine
