/*
 * Runs the particle simulation one time step at a time. update emits what is due, advances the
 * emitter's clock, then ages all particles, so a new one is moved by the full step in the update
 * that created it. emit draws a particle's random values once and turns start and end values into
 * rates per second; advance only applies those rates. The limit and the emission rate are copied
 * from the config at construction, so later changes to them go through the setters.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

Color4F varied(Color4F base, Color4F variance, ParticleRandom& rnd) {
    float r = base.r + variance.r * rnd.minusOneToOne();
    float g = base.g + variance.g * rnd.minusOneToOne();
    float b = base.b + variance.b * rnd.minusOneToOne();
    float a = base.a + variance.a * rnd.minusOneToOne();
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config, uint64_t seed) : config_(std::move(config)), random_(seed) {
    // Read from config_, because the parameter has been moved from by now.
    totalParticles_ = std::max(0, config_.maxParticles);
    emissionRate_ = config_.emissionRate();
    particles_.reserve(static_cast<size_t>(std::min(totalParticles_, 4096)));
}

void ParticleEmitter::setTotalParticles(int count) {
    totalParticles_ = std::clamp(count, 0, ParticleConfig::kMaxParticlesLimit);
    // Cuts from the end of the list at once. The emission rate stays as it is.
    if (particles_.size() > static_cast<size_t>(totalParticles_)) particles_.resize(totalParticles_);
}

void ParticleEmitter::setEmissionRate(float perSecond) {
    // A rate of 0 pauses emission but leaves the emitter active, so its duration keeps running.
    emissionRate_ = std::isfinite(perSecond) ? std::max(0.f, perSecond) : 0.f;
}

void ParticleEmitter::stop() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleEmitter::reset() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.0;
    // The random source is not reseeded, so the new run differs from the last one.
    particles_.clear();
}

void ParticleEmitter::update(float dt, Vec2 origin) {
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;

    if (active_ && emissionRate_ > 0.f) {
        // At 50 per second the interval is 0.02, so a step of 0.05 emits two particles and carries
        // about 0.01 over.
        double interval = 1.0 / emissionRate_;
        // The counter only builds up while there is room, so a full system does not burst when a
        // particle dies.
        if (particles_.size() < static_cast<size_t>(totalParticles_)) emitCounter_ += dt;
        while (particles_.size() < static_cast<size_t>(totalParticles_) && emitCounter_ >= interval) {
            emit(origin);
            emitCounter_ -= interval;
        }
        if (emitCounter_ > interval) emitCounter_ = interval;  // no backlog carried past a full system
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so a duration of 0 still gets one update's worth of particles
        // before it stops.
        if (config_.duration >= 0.f && elapsed_ > config_.duration) stop();
    }

    // Runs also when stopped, so live particles finish. A slot freed here can be filled in the
    // next update at the earliest.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put because the particle moved in has not been aged yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }
}

void ParticleEmitter::emit(Vec2 origin) {
    const ParticleConfig& c = config_;
    ParticleRandom& rnd = random_;
    Particle p;
    // Variance can push the life below zero; it is then held at 0 and the particle is retired in
    // the same update.
    p.timeToLive = std::max(0.f, c.lifespan + c.lifespanVariance * rnd.minusOneToOne());
    p.pos = {c.sourcePositionVariance.x * rnd.minusOneToOne(), c.sourcePositionVariance.y * rnd.minusOneToOne()};
    p.startPos = origin;

    p.color = varied(c.startColor, c.startColorVariance, rnd);
    Color4F end = varied(c.finishColor, c.finishColorVariance, rnd);
    // A particle that lives no time at all never shows; its deltas stay zero rather than infinite.
    float inv = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;
    // Linear change over the life: alpha from 1 to 0 in 2 seconds gives -0.5 per second.
    p.deltaColor = {(end.r - p.color.r) * inv, (end.g - p.color.g) * inv, (end.b - p.color.b) * inv,
                    (end.a - p.color.a) * inv};

    p.size = std::max(0.f, c.startSize + c.startSizeVariance * rnd.minusOneToOne());
    // A negative finish size leaves deltaSize at 0, so the size stays constant.
    if (c.finishSize >= 0.f) {
        float endSize = std::max(0.f, c.finishSize + c.finishSizeVariance * rnd.minusOneToOne());
        p.deltaSize = (endSize - p.size) * inv;
    }

    float startSpin = c.rotationStart + c.rotationStartVariance * rnd.minusOneToOne();
    float endSpin = c.rotationEnd + c.rotationEndVariance * rnd.minusOneToOne();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;

    float direction = (c.angle + c.angleVariance * rnd.minusOneToOne()) * kDegToRad;
    if (c.mode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVariance * rnd.minusOneToOne();
        p.velocity = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * rnd.minusOneToOne();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * rnd.minusOneToOne();
        // Clockwise degrees, so the picture points along its flight.
        if (c.rotationIsDir) p.rotation = -std::atan2(p.velocity.y, p.velocity.x) / kDegToRad;
    } else {
        float startRadius = c.maxRadius + c.maxRadiusVariance * rnd.minusOneToOne();
        float endRadius = c.minRadius + c.minRadiusVariance * rnd.minusOneToOne();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inv;
        p.angle = direction;
        p.radiansPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * rnd.minusOneToOne()) * kDegToRad;
        // Replaces the offset drawn from sourcePositionVariance above. The minus signs put angle 0
        // on the left: radius 100 starts at (-100, 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * c.yCoordFlipped};
    }
    particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    const ParticleConfig& c = config_;
    if (c.mode == EmitterMode::Gravity) {
        // Points away from the place of birth, not from where the emitter is now, since pos is an
        // offset from startPos.
        Vec2 radial = p.pos.normalized();
        // A quarter turn of the radial direction, (1, 0) to (0, 1). It must be taken before radial
        // is scaled, or the radial acceleration would leak into it.
        Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
        radial *= p.radialAccel;
        p.velocity += (radial + tangential + c.gravity) * dt;
        Vec2 step = p.velocity * dt;
        // Mirrors the step and not the stored velocity, which would otherwise change sign on every
        // update.
        step.y *= c.yCoordFlipped;
        p.pos += step;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Computed afresh from angle and radius, so the orbit does not pile up position errors.
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * c.yCoordFlipped};
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    // Held at 0 so that a shrinking particle never gets a negative size.
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

}  // namespace engine
