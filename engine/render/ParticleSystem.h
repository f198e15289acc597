#pragma once
// A particle effect in the scene graph: a ParticleEmitter driven by the scheduler while the node runs,
// drawn as one textured quad per particle. Made from a particle file (ParticleConfig), it takes its
// texture from the file's textureFileName (next to the file, then through the search paths) or from the
// image embedded in the file. Inside a ParticleBatch the batch draws it together with its siblings.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleBatch;

class ParticleSystem : public Node {
public:
    // Autoreleased, or null when the file cannot be read (*error says why). A file whose texture cannot
    // be found still makes a system; it draws plain coloured squares.
    static ParticleSystem* create(const std::string& plistFile, std::string* error = nullptr);
    // As create(), limited to totalParticles at once.
    static ParticleSystem* createWithTotalParticles(const std::string& plistFile, int totalParticles,
                                                    std::string* error = nullptr);
    // texture may be null: then the config's texture is looked up as create() does.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture = nullptr);

    // Stops emitting; live particles run out. isActive() turns false at once.
    void stopSystem() { emitter_.stop(); }
    // Starts over from time 0 with no particles.
    void resetSystem() { emitter_.reset(); }
    bool isActive() const { return emitter_.isActive(); }
    size_t particleCount() const { return emitter_.particleCount(); }
    int totalParticles() const { return emitter_.totalParticles(); }
    void setTotalParticles(int count) { emitter_.setTotalParticles(count); }
    float emissionRate() const { return emitter_.emissionRate(); }
    void setEmissionRate(float perSecond) { emitter_.setEmissionRate(perSecond); }
    float duration() const { return emitter_.config().duration; }
    void setDuration(float seconds) { emitter_.config().duration = seconds < 0.f ? ParticleConfig::kForever : seconds; }

    // Removed from its parent once stopped (by its duration or stopSystem) and empty.
    void setAutoRemoveOnFinish(bool enabled) { autoRemoveOnFinish_ = enabled; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    ParticlePositionType positionType() const { return emitter_.config().positionType; }
    void setPositionType(ParticlePositionType type) { emitter_.config().positionType = type; }

    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }
    BlendFunc blendFunc() const { return emitter_.config().blend; }
    void setBlendFunc(BlendFunc blend) { emitter_.config().blend = blend; }

    // The simulation itself: its config (changes apply to particles emitted afterwards) and its random
    // source (reseed it to make a run repeatable).
    ParticleEmitter& emitter() { return emitter_; }
    const ParticleEmitter& emitter() const { return emitter_; }

    // Advances the simulation; the scheduler calls it every frame while the node runs.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Six vertices (two triangles) per live particle, in world points, appended to out. What draw() and
    // ParticleBatch submit.
    void appendQuads(std::vector<Vertex>& out, const AffineTransform& nodeToWorld) const;
    // How many vertices appendQuads appends.
    size_t quadVertexCount() const;
    // The batch that draws this system, or null.
    ParticleBatch* batch() const;

    std::string className() const override { return "ParticleSystem"; }

protected:
    explicit ParticleSystem(const ParticleConfig& config);
    bool initWithConfig(Texture* texture);

private:
    ParticleEmitter emitter_;
    RefPtr<Texture> texture_;
    bool autoRemoveOnFinish_ = false;
};

// The texture a particle config names or embeds: the cached texture of textureFileName (looked for next
// to the file first), else the embedded image decoded and cached under that name. Null when neither
// works (*error says why).
Texture* particleTextureFor(const ParticleConfig& config, std::string* error = nullptr);

}  // namespace engine
