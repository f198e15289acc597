#pragma once
// The random source of particle emitters: a small, fast generator with a fixed algorithm, so that a
// seeded emitter produces the same particles on every platform and standard library (tests rely on it).

#include <cstdint>

namespace engine {

class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 0x9e3779b97f4a7c15ull) { reseed(seed); }

    void reseed(uint64_t seed);
    uint32_t next();
    // Uniform in [-1, 1].
    float minusOneToOne() { return float(next() >> 8) * (2.f / 16777215.f) - 1.f; }

    // Seeds handed to new emitters; tests set it to make every emitter made afterwards repeatable.
    static void setDefaultSeed(uint64_t seed);
    static uint64_t takeDefaultSeed();

private:
    uint64_t state_ = 0;
};

}  // namespace engine
