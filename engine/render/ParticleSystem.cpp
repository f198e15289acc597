#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/io/FileUtils.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/render/internal/EmbeddedImage.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

Texture* particleTextureFor(const ParticleConfig& config, std::string* error) {
    TextureCache& cache = TextureCache::shared();
    const std::string& name = config.textureFileName;
    std::string besideFile = config.directory + name;
    if (!name.empty()) {
        for (const std::string& key : {besideFile, name}) {
            if (Texture* cached = cache.get(key)) return cached;
        }
        FileUtils& files = FileUtils::getInstance();
        for (const std::string& key : {besideFile, name}) {
            if (files.isFileExist(key)) {
                if (Texture* loaded = cache.addImage(key, error)) return loaded;
            }
        }
    }
    if (config.textureImageData.empty()) {
        if (error) *error = name.empty() ? "no texture named or embedded" : "texture not found: " + name;
        return nullptr;
    }
    Image image;
    if (!decodeEmbeddedImage(config.textureImageData, image, error)) return nullptr;
    // Filed under the name the file gives it, so that every system of that file shares one texture.
    std::string key = name.empty() ? config.directory + "#embedded:" + config.configName : besideFile;
    Texture* texture = Texture::createFromImage(std::move(image), key, 1.f, error);
    if (texture) cache.add(key, texture);
    return texture;
}

ParticleSystem::ParticleSystem(const ParticleConfig& config) : emitter_(config) {}

ParticleSystem* ParticleSystem::create(const std::string& plistFile, std::string* error) {
    ParticleConfig config;
    if (!ParticleConfig::load(plistFile, config, error)) return nullptr;
    return createWithConfig(config);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(const std::string& plistFile, int totalParticles,
                                                         std::string* error) {
    ParticleSystem* system = create(plistFile, error);
    if (system) system->setTotalParticles(totalParticles);
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    auto* system = new ParticleSystem(config);
    return finishCreation(system, system->initWithConfig(texture) && system->init());
}

bool ParticleSystem::initWithConfig(Texture* texture) {
    const ParticleConfig& c = emitter_.config();
    // The tool's emitter position is where the effect sits until the game places it.
    setPosition(c.sourcePosition);
    setAnchorPoint({0.5f, 0.5f});
    texture_ = texture ? texture : particleTextureFor(c);
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    Vec2 origin;
    switch (positionType()) {
        case ParticlePositionType::Free: origin = nodeToWorldTransform().apply({}); break;
        case ParticlePositionType::Relative: origin = nodeToParentTransform().apply({}); break;
        case ParticlePositionType::Grouped: break;
    }
    emitter_.update(dt, origin);
    if (autoRemoveOnFinish_ && emitter_.isFinished() && parent()) {
        // The parent may hold the last reference; the pool keeps this alive until the frame ends, since
        // the scheduler is still inside this call.
        retain();
        autorelease();
        removeFromParent(true);
    }
}

ParticleBatch* ParticleSystem::batch() const { return dynamic_cast<ParticleBatch*>(parent()); }

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (batch() || emitter_.particleCount() == 0) return;  // a batch draws its systems itself
    DrawCommand command;
    command.texture = texture_.get();
    command.blend = blendFunc().forPremultipliedColour();
    if (renderer.keepsVertices()) appendQuads(command.vertices, nodeToWorld);
    else command.countedVertices = quadVertexCount();
    renderer.submit(std::move(command));
}

size_t ParticleSystem::quadVertexCount() const {
    size_t quads = 0;
    for (const Particle& p : emitter_.particles())
        if (p.size * 0.5f > 0.f) ++quads;
    return quads * 6;
}

void ParticleSystem::appendQuads(std::vector<Vertex>& out, const AffineTransform& nodeToWorld) const {
    // Where the particles live (see ParticlePositionType), mapped to world points. Free particles sit
    // at world points of their own but keep the emitter's world scale and rotation, so that an effect
    // under a zoomed camera layer looks the same in every mode.
    const bool free = positionType() == ParticlePositionType::Free;
    AffineTransform space = nodeToWorld;
    if (free) space.tx = space.ty = 0.f;
    else if (positionType() == ParticlePositionType::Relative) space = nodeToWorld * nodeToParentTransform().inverted();
    float opacity = displayedOpacity() / 255.f;
    Color3B tint = displayedColor();
    out.reserve(out.size() + emitter_.particleCount() * 6);
    for (const Particle& p : emitter_.particles()) {
        float half = p.size * 0.5f;
        if (half <= 0.f) continue;
        const float a = std::clamp(p.color.a * opacity, 0.f, 1.f);
        Color4B color{toByte(p.color.r * tint.r / 255.f * a), toByte(p.color.g * tint.g / 255.f * a),
                      toByte(p.color.b * tint.b / 255.f * a), toByte(a)};
        AffineTransform toWorld = space;
        Vec2 center = p.position();
        if (free) {
            toWorld.tx = p.startPos.x;
            toWorld.ty = p.startPos.y;
            center = p.pos;
        }
        // Corner offsets turned clockwise by the particle's rotation.
        float r = -p.rotation * kDegToRad;
        float cs = std::cos(r) * half, sn = std::sin(r) * half;
        Vec2 right{cs, sn}, up{-sn, cs};
        auto corner = [&](Vec2 offset, float u, float v) {
            Vec2 w = toWorld.apply(center + offset);
            return Vertex{w.x, w.y, u, v, color};
        };
        Vertex tl = corner(up - right, 0.f, 0.f), tr = corner(up + right, 1.f, 0.f);
        Vertex bl = corner(-up - right, 0.f, 1.f), br = corner(right - up, 1.f, 1.f);
        out.insert(out.end(), {bl, br, tl, tl, br, tr});
    }
}

}  // namespace engine
