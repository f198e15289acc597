#include "game/level/PickupSparkle.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/ParticleSystem.h"

namespace pickup_sparkle {

engine::ParticleSystem* make(int totalParticles) {
    // Every pickup of a chunk gets one, one pickup a frame: the file is read and parsed once (per file
    // it resolves to), not once a frame; and it is looked up again only when the places to look change,
    // since looking it up on disk took each pickup's frame two file system calls.
    static std::optional<uint64_t> lookedUpIn;
    static std::string loadedFrom;
    static std::optional<engine::ParticleConfig> config;
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    const uint64_t generation = files.lookupGeneration();
    if (lookedUpIn != generation) {
        lookedUpIn = generation;
        std::string path = files.fullPathForFilename(kParticleFile);
        if (path != loadedFrom) {
            loadedFrom = std::move(path);
            engine::ParticleConfig parsed;
            config.reset();
            if (engine::ParticleConfig::load(kParticleFile, parsed)) config = std::move(parsed);
        }
    }
    if (!config) return nullptr;
    engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(*config);
    if (!system) return nullptr;
    if (totalParticles > 0) system->setTotalParticles(totalParticles);
    system->setAutoRemoveOnFinish(true);
    return system;
}

void showAt(engine::ParticleSystem* system, engine::ParticleBatch* batch, const engine::Node& taken) {
    if (!system || !batch || system->parent()) return;
    // The batch and the pickups share the game layer's space, so the pickup's position carries over.
    system->setPosition(taken.position());
    batch->addChild(system, 0);
}

}  // namespace pickup_sparkle
