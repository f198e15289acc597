#include "engine/render/ParticleRandom.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> gNextSeed{0x2545f4914f6cdd1dull};

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void ParticleRandom::reseed(uint64_t seed) {
    state_ = splitMix(seed);
    if (state_ == 0) state_ = 1;  // xorshift never leaves zero
}

uint32_t ParticleRandom::next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545f4914f6cdd1dull) >> 32);
}

void ParticleRandom::setDefaultSeed(uint64_t seed) { gNextSeed.store(seed); }

uint64_t ParticleRandom::takeDefaultSeed() {
    // Each emitter gets a different stream; the sequence of streams is fixed by the default seed.
    return gNextSeed.fetch_add(0x9e3779b97f4a7c15ull);
}

}  // namespace engine
