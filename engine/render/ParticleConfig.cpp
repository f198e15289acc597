/*
 * Turns a property list into a ParticleConfig. parse and load both require a dictionary with
 * maxParticles, then hand it to fromDictionary, which starts from the defaults and reads the keys
 * through small helpers that replace unusable values. The result is assigned to out only after the
 * checks, so a failed call leaves out as it was. load also records the folder of the file.
 */
#include "engine/render/ParticleConfig.h"

#include <cmath>

#include "engine/io/AssetFailures.h"
#include "engine/io/PropertyList.h"

namespace engine {
namespace {

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// The fallback serves twice: for an absent key and for a value that is NaN or infinite.
float number(const PlistDict& d, std::string_view key, float fallback) {
    return finiteOr(d.getFloat(key, fallback), fallback);
}

float nonNegative(const PlistDict& d, std::string_view key, float fallback) {
    return std::max(0.f, number(d, key, fallback));
}

// Builds four keys from the prefix, such as startColorRed. Values are not limited to 0..1 here;
// the emitter clamps them after adding the variance.
Color4F color(const PlistDict& d, const char* prefix, Color4F fallback) {
    std::string p(prefix);
    return {number(d, p + "Red", fallback.r), number(d, p + "Green", fallback.g), number(d, p + "Blue", fallback.b),
            number(d, p + "Alpha", fallback.a)};
}

uint32_t blendFactor(const PlistDict& d, std::string_view key, uint32_t fallback) {
    // Kept in 64 bits until the range check is done, so a negative or huge number cannot wrap into
    // a valid factor.
    int64_t v = d.getInt(key, fallback);
    // GL blend factors are 0, 1 and 0x0300..0x0308 (plus the constant-colour ones up to 0x8004).
    bool known = v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308) || (v >= 0x8001 && v <= 0x8004);
    return known ? static_cast<uint32_t>(v) : fallback;
}

std::string directoryOf(std::string_view fileName) {
    // The slash is kept, so a file name can be appended directly: "particles/fire.plist" gives
    // "particles/", and a name without a slash gives an empty string.
    auto slash = fileName.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

}  // namespace

ParticleConfig ParticleConfig::fromDictionary(const PlistDict& d) {
    ParticleConfig c;
    int64_t count = d.getInt("maxParticles", 0);
    // Clamped before the narrowing: 3000000000 becomes the limit, whereas cast to int first it
    // would typically turn negative and end as 0.
    c.maxParticles = static_cast<int>(std::clamp<int64_t>(count, 0, kMaxParticlesLimit));
    c.duration = number(d, "duration", kForever);
    if (c.duration < 0.f) c.duration = kForever;  // any negative duration means "for ever" to the tools
    // Any value other than 1 falls back to gravity mode.
    c.mode = d.getInt("emitterType", 0) == 1 ? EmitterMode::Radial : EmitterMode::Gravity;
    c.angle = number(d, "angle", 0.f);
    c.angleVariance = number(d, "angleVariance", 0.f);
    // A lifespan of 0 makes emissionRate() 0, so such an effect emits nothing unless a rate is set
    // on the emitter.
    c.lifespan = nonNegative(d, "particleLifespan", 0.f);
    c.lifespanVariance = number(d, "particleLifespanVariance", 0.f);
    c.blend.src = blendFactor(d, "blendFuncSource", c.blend.src);
    c.blend.dst = blendFactor(d, "blendFuncDestination", c.blend.dst);
    c.configName = d.getString("configName");
    // Only exactly -1 mirrors; any other number counts as 1, so the value can be used directly as
    // a factor.
    c.yCoordFlipped = d.getInt("yCoordFlipped", 1) == -1 ? -1.f : 1.f;
    int64_t positionType = d.getInt("positionType", 0);
    // Other values leave the default, Free.
    if (positionType == 1) c.positionType = ParticlePositionType::Relative;
    else if (positionType == 2) c.positionType = ParticlePositionType::Grouped;
    c.absolutePosition = d.getBool("absolutePosition", false);

    c.startColor = color(d, "startColor", c.startColor);
    c.startColorVariance = color(d, "startColorVariance", c.startColorVariance);
    c.finishColor = color(d, "finishColor", c.finishColor);
    c.finishColorVariance = color(d, "finishColorVariance", c.finishColorVariance);

    c.startSize = number(d, "startParticleSize", 0.f);
    c.startSizeVariance = number(d, "startParticleSizeVariance", 0.f);
    // An absent key gives -1, which the emitter reads as keeping the start size; a finish size of
    // 0 is different and shrinks the particle to nothing.
    c.finishSize = number(d, "finishParticleSize", -1.f);
    c.finishSizeVariance = number(d, "finishParticleSizeVariance", 0.f);
    c.sourcePosition = {number(d, "sourcePositionx", 0.f), number(d, "sourcePositiony", 0.f)};
    c.sourcePositionVariance = {number(d, "sourcePositionVariancex", 0.f), number(d, "sourcePositionVariancey", 0.f)};

    c.rotationStart = number(d, "rotationStart", 0.f);
    c.rotationStartVariance = number(d, "rotationStartVariance", 0.f);
    c.rotationEnd = number(d, "rotationEnd", 0.f);
    c.rotationEndVariance = number(d, "rotationEndVariance", 0.f);

    // The gravity and radial keys are both read whatever the mode, so switching mode later finds
    // its values in place.
    c.gravity = {number(d, "gravityx", 0.f), number(d, "gravityy", 0.f)};
    c.speed = number(d, "speed", 0.f);
    c.speedVariance = number(d, "speedVariance", 0.f);
    c.radialAcceleration = number(d, "radialAcceleration", 0.f);
    c.radialAccelVariance = number(d, "radialAccelVariance", 0.f);
    c.tangentialAcceleration = number(d, "tangentialAcceleration", 0.f);
    c.tangentialAccelVariance = number(d, "tangentialAccelVariance", 0.f);
    c.rotationIsDir = d.getBool("rotationIsDir", false);

    c.maxRadius = number(d, "maxRadius", 0.f);
    c.maxRadiusVariance = number(d, "maxRadiusVariance", 0.f);
    c.minRadius = number(d, "minRadius", 0.f);
    c.minRadiusVariance = number(d, "minRadiusVariance", 0.f);
    c.rotatePerSecond = number(d, "rotatePerSecond", 0.f);
    c.rotatePerSecondVariance = number(d, "rotatePerSecondVariance", 0.f);

    c.textureFileName = d.getString("textureFileName");
    c.textureImageData = d.getString("textureImageData");
    return c;
}

bool ParticleConfig::parse(std::string_view xml, ParticleConfig& out, std::string* error) {
    PropertyList plist = PropertyList::fromString(xml);
    if (!plist.ok()) {
        if (error) *error = plist.error();
        return false;
    }
    // The root is checked before dict() is asked for the key. The key must be present, but its
    // value may be 0.
    if (!plist.root().isDict() || !plist.dict().contains("maxParticles")) {
        if (error) *error = "not a particle description (no maxParticles)";
        return false;
    }
    // Replaces the whole config, so directory ends up empty: text has no folder.
    out = fromDictionary(plist.dict());
    return true;
}

bool ParticleConfig::load(std::string_view fileName, ParticleConfig& out, std::string* error) {
    PropertyList plist = PropertyList::fromFile(fileName);
    if (!plist.ok()) {
        if (error) *error = std::string(fileName) + ": " + plist.error();
        return false;
    }
    if (!plist.root().isDict() || !plist.dict().contains("maxParticles")) {
        if (error) *error = std::string(fileName) + ": not a particle description (no maxParticles)";
        // Noted even when the caller passed no error string, so the failure is not lost.
        noteAssetFailure(fileName, "not a particle description (no maxParticles)");
        return false;
    }
    out = fromDictionary(plist.dict());
    // Must follow the assignment above, which would otherwise wipe it.
    out.directory = directoryOf(fileName);
    return true;
}

}  // namespace engine
