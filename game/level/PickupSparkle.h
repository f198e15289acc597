#pragma once
// The sparkle coins and stars leave behind: made when the pickup is dressed, shown where it was taken.

#include <string>

namespace engine {
class Node;
class ParticleBatch;
class ParticleSystem;
}  // namespace engine

namespace pickup_sparkle {

inline constexpr const char* kParticleFile = "particles/star_particles.plist";

// An autoreleased system that removes itself when done, or null when the file cannot be read.
// totalParticles 0 keeps the file's own count.
engine::ParticleSystem* make(int totalParticles = 0);
// Moves the system to where `taken` is and starts it in the batch; nothing when either is missing.
void showAt(engine::ParticleSystem* system, engine::ParticleBatch* batch, const engine::Node& taken);

}  // namespace pickup_sparkle
