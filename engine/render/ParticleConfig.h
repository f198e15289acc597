#pragma once
// The description of a particle effect as a particle designer tool saves it: a property list with the
// emitter's parameters, its texture's file name and/or the texture itself embedded as base64. Angles are
// degrees, colours 0..1, sizes and positions points, times seconds.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Renderer.h"

namespace engine {

class PlistDict;

enum class EmitterMode : uint8_t { Gravity = 0, Radial = 1 };

// Where particles live once emitted. Free: in world space, they stay put when the emitter or any of its
// ancestors moves. Relative: in the emitter's parent space, they stay put when the emitter moves but
// follow its parent (a camera layer). Grouped: in the emitter's own space, they move with it.
enum class ParticlePositionType : uint8_t { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleConfig {
    // General
    int maxParticles = 0;
    float duration = -1.f;  // seconds; -1 emits for ever
    EmitterMode mode = EmitterMode::Gravity;
    float angle = 0.f, angleVariance = 0.f;
    float lifespan = 0.f, lifespanVariance = 0.f;
    BlendFunc blend = BlendFunc::alphaBlend();
    std::string configName;
    // -1 when the file was authored for a y-down world: vertical motion is mirrored.
    float yCoordFlipped = 1.f;
    ParticlePositionType positionType = ParticlePositionType::Free;
    // Read for completeness; placement follows positionType, which newer tools write alongside it.
    bool absolutePosition = false;

    // Colour
    Color4F startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{0, 0, 0, 0}, finishColorVariance{0, 0, 0, 0};

    // Size and place
    float startSize = 0.f, startSizeVariance = 0.f;
    float finishSize = -1.f, finishSizeVariance = 0.f;  // -1: keep the start size
    Vec2 sourcePosition;                                // where the emitter was placed in the tool
    Vec2 sourcePositionVariance;

    // Spin
    float rotationStart = 0.f, rotationStartVariance = 0.f;
    float rotationEnd = 0.f, rotationEndVariance = 0.f;

    // Gravity mode
    Vec2 gravity;
    float speed = 0.f, speedVariance = 0.f;
    float radialAcceleration = 0.f, radialAccelVariance = 0.f;
    float tangentialAcceleration = 0.f, tangentialAccelVariance = 0.f;
    bool rotationIsDir = false;

    // Radial mode: particles start at maxRadius and end at minRadius around the emitter.
    float maxRadius = 0.f, maxRadiusVariance = 0.f;
    float minRadius = 0.f, minRadiusVariance = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVariance = 0.f;

    // Texture
    std::string textureFileName;
    std::string textureImageData;  // base64, possibly gzipped; PNG or TIFF
    // Folder of the file the config came from ("particles/"), where textureFileName is looked for first.
    std::string directory;

    static constexpr float kForever = -1.f;

    // Particles per second: every particle alive at once when the effect runs steadily.
    float emissionRate() const { return lifespan > 0.f ? float(maxParticles) / lifespan : 0.f; }

    // Reads the keys of a particle file; absent keys keep the defaults above. Values outside what the
    // simulation can use (negative counts, NaN) are brought into range, so a loaded config is always safe
    // to run.
    static ParticleConfig fromDictionary(const PlistDict& dict);
    // False (with *error) when the file cannot be read or is not a particle description.
    static bool load(std::string_view fileName, ParticleConfig& out, std::string* error = nullptr);
    static bool parse(std::string_view xml, ParticleConfig& out, std::string* error = nullptr);

    // Largest particle count accepted from a file; more would only exhaust memory.
    static constexpr int kMaxParticlesLimit = 100000;
};

}  // namespace engine
