/*
 * Checks ParticleSystem as a node: finding its texture, running from the scheduler, and drawing
 * alone or through a ParticleBatch. Tests on timing and removal use a scene and the Director's
 * scheduler, while the others call update directly and then visit the tree. NullRenderer gives the
 * vertices to check positions and batching, and GlesRenderer gives real pixels to check colour and
 * blending. A system has to be updated before it is drawn, as update is what emits its particles.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// Autoreleased objects of a test go when it ends (declared first, so it runs after the test's own
// references are gone).
struct PoolScope {
    ~PoolScope() { engine::AutoreleasePool::current().drain(); }
};

constexpr float kFrame = 1.f / 60.f;

std::string particles(const std::string& name) { return rendertest::fixture("particles/" + name); }

// Equal start and finish colours keep the colour steady for the whole life; particles are 4 points
// wide unless a test changes that.
ParticleConfig burst(int count, float lifespan, float duration) {
    ParticleConfig c;
    c.maxParticles = count;
    c.lifespan = lifespan;
    c.duration = duration;
    c.startColor = c.finishColor = {1.f, 1.f, 1.f, 1.f};
    c.startSize = 4.f;
    return c;
}

// Calls update itself, so the system needs neither a scene nor the scheduler. Half a frame is
// added to round to the nearest whole number of frames.
void step(Node& system, float seconds) {
    for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) system.update(kFrame);
}

NullRenderer drawn(Node& root) {
    NullRenderer r;
    r.beginFrame({0, 0, 480, 320}, {});
    root.visit(r, AffineTransform::identity());
    r.endFrame();
    return r;
}

// A particle is two triangles of six vertices, in which the first and the last are opposite
// corners, so their midpoint is the centre.
Vec2 firstQuadCentre(const DrawCommand& c) {
    return {(c.vertices[0].x + c.vertices[5].x) / 2.f, (c.vertices[0].y + c.vertices[5].y) / 2.f};
}

}  // namespace

TEST(ParticleSystem, FindsItsTextureByASpacedNameOrDecodesTheEmbeddedOne) {
    PoolScope pool;
    // Textures cached by earlier tests could otherwise hide a failed search or decode.
    TextureCache::shared().removeAll();
    std::string error;
    RefPtr<ParticleSystem> named = ParticleSystem::create(particles("radial_named.plist"), &error);
    ASSERT_TRUE(named) << error;
    ASSERT_TRUE(named->texture());
    EXPECT_NE(named->texture()->name().find("spark dot.png"), std::string::npos);
    EXPECT_EQ(named->texture()->pixelsWide(), 8);

    RefPtr<ParticleSystem> a = ParticleSystem::create(particles("gravity_tiff.plist"));
    RefPtr<ParticleSystem> b = ParticleSystem::create(particles("gravity_tiff.plist"));
    ASSERT_TRUE(a && a->texture());
    EXPECT_EQ(a->texture(), b->texture()) << "decoded once, then shared through the cache";
    EXPECT_EQ(a->texture()->image().pixel(7, 7), (Image::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(a->position(), Vec2(160.f, 240.f)) << "the tool's emitter position";
    EXPECT_EQ(a->blendFunc(), BlendFunc::additive());

    EXPECT_FALSE(ParticleSystem::create(particles("nothing here.plist"), &error));
    EXPECT_FALSE(error.empty());
    // The given total replaces the 50 in the file.
    RefPtr<ParticleSystem> limited = ParticleSystem::createWithTotalParticles(particles("gravity_tiff.plist"), 10);
    EXPECT_EQ(limited->totalParticles(), 10);
}

TEST(ParticleSystem, RunsFromTheSchedulerAndRemovesItselfWhenFinished) {
    PoolScope pool;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<ParticleSystem> forever = ParticleSystem::createWithConfig(burst(20, 0.5f, ParticleConfig::kForever));
    // Emits for 0.2 s and its particles live 0.5 s, so it is empty after about 0.7 s.
    RefPtr<ParticleSystem> once = ParticleSystem::createWithConfig(burst(20, 0.5f, 0.2f));
    once->setAutoRemoveOnFinish(true);
    scene->addChild(forever.get());
    scene->addChild(once.get());
    // Systems in a scene that has been entered get their updates from the scheduler below, with no
    // direct call.
    scene->onEnter();
    Scheduler& scheduler = Director::getInstance().scheduler();
    for (int i = 0; i < 12; ++i) scheduler.update(kFrame);
    EXPECT_GT(forever->particleCount(), 0u);
    EXPECT_GT(once->particleCount(), 0u);
    // 72 frames in all, 1.2 s, well past the end of the finite system.
    for (int i = 0; i < 60; ++i) scheduler.update(kFrame);
    EXPECT_TRUE(forever->isActive());
    EXPECT_FALSE(once->isActive());
    EXPECT_EQ(once->parent(), nullptr) << "stopped, emptied and gone";
    EXPECT_EQ(forever->parent(), scene.get());
    // The scheduler belongs to the Director and outlasts this test, so the scene leaves before its
    // nodes go.
    scene->onExit();
    // The autorelease from creation still counts as a reference until the pool is drained.
    AutoreleasePool::current().drain();
    EXPECT_EQ(once->referenceCount(), 1u) << "only the test holds it now";

    // Stop keeps live particles; a restart only empties and starts emitting again.
    forever->stopSystem();
    EXPECT_FALSE(forever->isActive());
    EXPECT_GT(forever->particleCount(), 0u);
    forever->resetSystem();
    EXPECT_TRUE(forever->isActive());
    EXPECT_EQ(forever->particleCount(), 0u);
}

TEST(ParticleSystem, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    PoolScope pool;
    struct Case {
        ParticlePositionType type;
        Vec2 expectedAfterMove;  // where the first particle is drawn once emitter and parent have moved
    };
    // Emitted with the parent at (100, 0) and the system at (10, 0); then the system moves by 50 and
    // the parent by 1000.
    const Case cases[] = {
        {ParticlePositionType::Free, {110.f, 0.f}},
        {ParticlePositionType::Relative, {1110.f, 0.f}},
        {ParticlePositionType::Grouped, {1160.f, 0.f}},
    };
    // Free stays at the world point of emission, 100 + 10 = 110. Relative goes with the parent
    // only, 1100 + 10 = 1110. Grouped goes with both, 1100 + 60 = 1160.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        RefPtr<Node> parent = Node::create();
        parent->setPosition(100.f, 0.f);
        ParticleConfig config = burst(1, 10.f, ParticleConfig::kForever);
        config.positionType = c.type;
        RefPtr<ParticleSystem> system = ParticleSystem::createWithConfig(config);
        // At the config's rate of 0.1 a second one frame would emit nothing.
        system->setEmissionRate(1000.f);
        system->setPosition(10.f, 0.f);
        parent->addChild(system.get());
        // The particle must be born before anything moves, since its point of emission is what the
        // cases compare.
        system->update(kFrame);
        ASSERT_EQ(system->particleCount(), 1u);
        system->setPosition(60.f, 0.f);
        parent->setPosition(1100.f, 0.f);
        NullRenderer r = drawn(*parent);
        // Checked before the vertices are read, as nothing would be there to index if the system
        // had not drawn.
        ASSERT_EQ(r.commands().size(), 1u);
        ASSERT_EQ(r.commands()[0].vertices.size(), 6u);
        Vec2 centre = firstQuadCentre(r.commands()[0]);
        EXPECT_NEAR(centre.x, c.expectedAfterMove.x, 0.01f);
        EXPECT_NEAR(centre.y, c.expectedAfterMove.y, 0.01f);
    }
}

TEST(ParticleSystem, FreeParticlesKeepTheEmittersWorldScale) {
    PoolScope pool;
    RefPtr<Node> camera = Node::create();
    camera->setScale(0.5f);
    RefPtr<ParticleSystem> system = ParticleSystem::createWithConfig(burst(1, 10.f, ParticleConfig::kForever));
    system->setEmissionRate(1000.f);  // free by default; 4-point particles
    system->setPosition(100.f, 100.f);
    camera->addChild(system.get());
    // Emits while the camera is still at the origin, at world x 100 * 0.5 = 50.
    system->update(kFrame);
    camera->setPosition(30.f, 0.f);  // the camera pans: free particles stay where they were
    NullRenderer r = drawn(*camera);
    ASSERT_EQ(r.commands().size(), 1u);
    const auto& v = r.commands()[0].vertices;
    // The 4-point width times the camera's scale of 0.5.
    EXPECT_NEAR(v[1].x - v[0].x, 2.f, 1e-4f) << "drawn at the emitter's world scale";
    // Following the camera's move by 30 would put it at 80.
    EXPECT_NEAR(firstQuadCentre(r.commands()[0]).x, 50.f, 1e-3f);
}

TEST(ParticleBatch, DrawsAllItsSystemsInOneDrawWithItsTexture) {
    PoolScope pool;
    RefPtr<Texture> texture = Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "batch-white");
    RefPtr<Texture> other = Texture::createFromPixels(1, 1, {0, 0, 0, 255}, "batch-black");
    RefPtr<ParticleBatch> batch = ParticleBatch::createWithTexture(texture.get(), 120);
    size_t expectedVertices = 0;
    for (int i = 0; i < 3; ++i) {
        // Made with the black texture on purpose, so that the check below shows the batch putting
        // its own in place.
        ParticleSystem* system = ParticleSystem::createWithConfig(burst(10 + i, 1.f, ParticleConfig::kForever),
                                                                  other.get());
        system->setPosition(100.f * i, 50.f);
        batch->addChild(system, 0);
        EXPECT_EQ(system->texture(), texture.get());
        EXPECT_EQ(system->batch(), batch.get());
        // About half of each total is alive after 0.5 s of a 1 s lifespan, and the exact count is
        // read from the system.
        step(*system, 0.5f);
        // Six vertices, two triangles, for each live particle.
        expectedVertices += system->particleCount() * 6;
    }
    // A plain node is refused, so the count below stays at the three systems.
    batch->addChild(Node::create());
    EXPECT_EQ(batch->childrenCount(), 3u) << "only particle systems join a batch";

    NullRenderer r = drawn(*batch);
    EXPECT_EQ(r.drawCalls(), 1u);
    ASSERT_EQ(r.commands().size(), 1u);
    EXPECT_EQ(r.commands()[0].texture, texture.get());
    EXPECT_EQ(r.commands()[0].vertices.size(), expectedVertices);
    EXPECT_GT(expectedVertices, 0u);

    // A hidden system adds no vertices, though it stays a child of the batch.
    batch->children()[1]->setVisible(false);
    NullRenderer hidden = drawn(*batch);
    EXPECT_LT(hidden.vertexCount(), expectedVertices);
}

TEST(ParticleSystem, DrawsItsParticlesThroughGles) {
    PoolScope pool;
    RF_REQUIRE_GL();
    RefPtr<Texture> white = Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "gl-particle-white");
    ParticleConfig config = burst(1, 10.f, ParticleConfig::kForever);
    // Opaque red under alpha blending covers the black fully, so the pixel can be compared
    // exactly.
    config.startColor = config.finishColor = {1.f, 0.f, 0.f, 1.f};
    config.startSize = 20.f;
    config.blend = BlendFunc::alphaBlend();
    RefPtr<ParticleSystem> system = ParticleSystem::createWithConfig(config, white.get());
    system->setEmissionRate(1000.f);
    system->setPosition(40.f, 80.f);
    system->update(kFrame);
    ASSERT_EQ(system->particleCount(), 1u);

    GlesRenderer r;
    r.setViewport(0, 0, rendertest::kGlSize, rendertest::kGlSize);
    r.beginFrame({0, 0, float(rendertest::kGlSize), float(rendertest::kGlSize)}, {0, 0, 0, 1});
    system->visit(r, AffineTransform::identity());
    r.endFrame();
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    // World (40, 80) is pixel (40, 128 - 80) from the top.
    EXPECT_EQ(img.pixel(40, 48), (Image::Rgba{255, 0, 0, 255}));
    // The particle covers rows 38 to 58 and columns 30 to 50, so row 30 here and column 80 below
    // are background.
    EXPECT_EQ(img.pixel(40, 30), (Image::Rgba{0, 0, 0, 255})) << "20-point particle ends 10 points up";
    EXPECT_EQ(img.pixel(80, 48), (Image::Rgba{0, 0, 0, 255}));
}

namespace {

// A flash as particle tools save it: white everywhere, the shape only in alpha (opaque in the middle,
// nothing towards the corners).
RefPtr<Texture> flashTexture() {
    constexpr int n = 16;
    std::vector<uint8_t> px;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Measured from the pixel's own centre to the middle of the picture, in texels.
            float d = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f);
            // Alpha is 1 up to 3 texels from the middle and reaches 0 at 6; at 4.5 it is 0.5. The
            // corner pixels, about 10.6 away, get 0.
            float a = std::clamp((6.f - d) / 3.f, 0.f, 1.f);
            // Straight alpha: the colour stays white even where alpha is 0, so a blend that
            // ignored alpha would show the whole square.
            px.insert(px.end(), {255, 255, 255, uint8_t(std::lround(a * 255.f))});
        }
    }
    return Texture::createFromPixels(n, n, std::move(px), "gl-particle-flash");
}

}  // namespace

// Whatever the design's blend, the texture's transparent corners add nothing and the particle fades to
// the background as its alpha runs out.
TEST(ParticleSystem, DesignsOfEveryCommonBlendFadeOutOverTheBackground) {
    PoolScope pool;
    RF_REQUIRE_GL();
    RefPtr<Texture> flash = flashTexture();
    // Grey over a grey background shows darkening as well as brightening, and their sum of 192
    // stays below 255, so adding is never cut off.
    constexpr float kBackground = 64.f, kGrey = 128.f;
    struct Case {
        BlendFunc blend;
        // Picks the expected formula. Blends that differ only in the source factor share it, so
        // they must look the same.
        bool additive;
    } cases[] = {{{770, 771}, false}, {{1, 771}, false}, {{770, 1}, true}, {{1, 1}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blend.src << "/" << c.blend.dst);
        ParticleConfig config = burst(1, 1.f, 0.05f);
        config.startColor = {0.5f, 0.5f, 0.5f, 1.f};
        // Only alpha falls to 0; the colour stays, so the fading has to come from alpha alone.
        config.finishColor = {0.5f, 0.5f, 0.5f, 0.f};
        // Four points for each of the 16 texels: full up to 12 points from the middle, gone at 24,
        // in a quad reaching 32 each way.
        config.startSize = 64.f;
        config.blend = c.blend;
        RefPtr<ParticleSystem> system = ParticleSystem::createWithConfig(config, flash.get());
        system->setEmissionRate(1000.f);
        system->setPosition(64.f, 64.f);
        // Gives birth to the one particle; the ages below are counted from after this frame.
        system->update(kFrame);
        ASSERT_EQ(system->particleCount(), 1u);
        GlesRenderer r;
        float shown = 0.f;
        for (float age : {0.f, 0.5f, 0.9f}) {
            SCOPED_TRACE(testing::Message() << "at " << age << " s");
            // Ages are totals, so just the difference is stepped: 0, then 0.5 s, then 0.4 s.
            step(*system, age - shown);
            shown = age;
            ASSERT_EQ(system->particleCount(), 1u);
            // Read from the particle, because the birth frame and whole frames put its true age
            // slightly off the nominal one.
            const float a = system->emitter().particles()[0].color.a;
            r.setViewport(0, 0, rendertest::kGlSize, rendertest::kGlSize);
            // Each age is drawn onto a cleared background, so earlier draws do not add up.
            r.beginFrame({0, 0, float(rendertest::kGlSize), float(rendertest::kGlSize)},
                         {kBackground / 255.f, kBackground / 255.f, kBackground / 255.f, 1});
            system->visit(r, AffineTransform::identity());
            r.endFrame();
            Image img;
            ASSERT_TRUE(r.readPixels(img));
            // At alpha 0.5 the additive result is 64 + 64 = 128 and the blended one 64 + 32 = 96.
            // At alpha 0 both come back to the background.
            const float expected = c.additive ? kBackground + kGrey * a : kGrey * a + kBackground * (1.f - a);
            EXPECT_NEAR(img.pixel(64, 64).r, expected, 4.f) << "middle, alpha " << a;
            // 28 points from the middle each way, inside the quad but about 40 away on the
            // diagonal, where the texture's alpha is 0.
            EXPECT_NEAR(img.pixel(36, 36).r, kBackground, 2.f) << "transparent corner of the quad";
            // 28 points to the right, still inside the quad but past the 24 at which the shape
            // ends.
            EXPECT_NEAR(img.pixel(92, 64).r, kBackground, 2.f) << "transparent edge of the quad";
        }
    }
}
