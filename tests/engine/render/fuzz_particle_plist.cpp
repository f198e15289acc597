// Particle files come from outside: any bytes must load or fail cleanly, and whatever loads must
// simulate without faults.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/ParticleConfig.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/internal/EmbeddedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig config;
    if (!engine::ParticleConfig::parse(xml, config)) return 0;
    if (!config.textureImageData.empty()) {
        engine::Image image;
        engine::decodeEmbeddedImage(config.textureImageData, image);
    }
    config.maxParticles = std::min(config.maxParticles, 512);  // keeps each run quick
    engine::ParticleEmitter emitter(config, 1);
    for (int frame = 0; frame < 30; ++frame) emitter.update(1.f / 30.f, {float(frame), 0.f});
    emitter.stop();
    emitter.update(1.f);
    return 0;
}
