#include "game/level/PickupSparkle.h"

#include "engine/render/ParticleBatch.h"
#include "engine/render/ParticleSystem.h"

namespace pickup_sparkle {

engine::ParticleSystem* make(int totalParticles) {
    engine::ParticleSystem* system = totalParticles > 0
                                         ? engine::ParticleSystem::createWithTotalParticles(kParticleFile, totalParticles)
                                         : engine::ParticleSystem::create(kParticleFile);
    if (system) system->setAutoRemoveOnFinish(true);
    return system;
}

void showAt(engine::ParticleSystem* system, engine::ParticleBatch* batch, const engine::Node& taken) {
    if (!system || !batch || system->parent()) return;
    // The batch and the pickups share the game layer's space, so the pickup's position carries over.
    system->setPosition(taken.position());
    batch->addChild(system, 0);
}

}  // namespace pickup_sparkle
