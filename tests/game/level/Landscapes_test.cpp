// The four landscapes on the real content: the game scene picks the active one, every picture and
// pickup frame it names is found, each its own ground, the planet's gravity, the texture release, and the
// loading screen.
#include "tests/game/level/LevelTestSupport.h"

#include <typeinfo>

#include "engine/render/BitmapFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"
#include "game/level/GameScene.h"
#include "game/level/GroundLayer.h"
#include "game/level/LevelFour.h"
#include "game/level/LevelOne.h"
#include "game/level/LevelThree.h"
#include "game/level/LevelTwo.h"
#include "game/level/LoadingScene.h"
#include "game/level/TopEffectLayer.h"

namespace leveltest {
namespace {

using Landscapes = LevelTest;

// Looks at direct children only and adds 1 for every matching tag, since the comparison converts
// to 0 or 1.
size_t countTagged(const engine::Node& batch, int tag) {
    size_t n = 0;
    for (const engine::Node* child : batch.children()) n += child->tag() == tag;
    return n;
}

// Sprites anywhere below the node.
size_t countDescendants(const engine::Node& node) {
    // The node itself is not counted. A batch counts as one and its sprites are added to it, which
    // is what the expected numbers in the landscape table rely on.
    size_t n = 0;
    for (const engine::Node* child : node.children()) n += 1 + countDescendants(*child);
    return n;
}

// Returns void because ASSERT_TRUE needs that. A failure leaves this helper but not the test that
// called it.
void loadLandscapeSheets() {
    for (const char* sheet :
         {"level_one_1_2_sheet", "level_one_3_4_sheet", "level_three_sheet", "level_four_1_2_sheet"})
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(std::string(sheet) + ".plist"));
}

TEST_F(Landscapes, TheGameSceneBuildsTheActiveLandscapeWithEveryPictureItNames) {
    loadLandscapeSheets();
    struct Case {
        // The active level id, which is what GameScene::scene() chooses the landscape by.
        int id;
        const char* className;
        // Pictures in each background level's copy (sprites and batches), as the landscape draws them.
        size_t backgroundNodes;
        bool hasBridge;
        const char* groundImage;
        const char* surfaceImage;
    };
    // The four terms in a sum are the four background levels, and the factor 2 is for their two
    // copies, which also explains the 8 layers expected below. For LevelOne that is 2 * 19 = 38
    // pictures.
    const Case cases[] = {
        {0, "LevelOne", 2 * (3 + 8 + 4 + 4), false, "ground.png", "surface.png"},
        {1, "LevelTwo", 2 * (1 + 1 + 1 + 5), true, "city_ground.png", "city_surface.png"},
        {2, "LevelThree", 2 * (2 + 3 + 3 + 0), false, "planet_ground.png", "planet_surface.png"},
        {3, "LevelFour", 2 * (2 + 2 + 3 + 3), false, "mountains_ground.png", "mountains_surface.png"},
    };
    for (const Case& c : cases) {
        progress().setActiveLevelID(c.id);
        // The scene is built but never run, so everything checked in this loop must be there
        // before the level enters. The reference lasts for one round.
        engine::RefPtr<engine::Scene> scene(GameScene::scene());
        ASSERT_EQ(scene->childrenCount(), 1u) << c.className;
        auto* landscape = dynamic_cast<SimpleLevel*>(scene->children().front());
        ASSERT_NE(landscape, nullptr);
        EXPECT_EQ(landscape->className(), c.className);
        EXPECT_EQ(landscape->getMapLength(), 30000);
        ASSERT_NE(landscape->getVehicle(), nullptr) << c.className;
        size_t pictures = 0;
        // The layers themselves are left out of the sum; just what hangs below them is counted.
        for (const engine::Layer* layer : landscape->getBackgroundLayers()) pictures += countDescendants(*layer);
        EXPECT_EQ(landscape->getBackgroundLayers().size(), 8u);
        EXPECT_EQ(pictures, c.backgroundNodes) << c.className;
        EXPECT_GT(countTagged(*landscape->getSpriteBatch(), SimpleLevel::kCoinTag), 10u) << c.className;
        EXPECT_GT(countTagged(*landscape->getSpriteBatch(), SimpleLevel::kClockTag), 0u) << c.className;
        if (c.hasBridge) {
            EXPECT_GT(countTagged(*landscape->getSpriteBatch(), SimpleLevel::kBridgePlankTag), 0u);
        }
        const GroundLayer* ground = landscape->getGroundLayer();
        // At six vertices a segment this is more than 166 segments, so the ground is longer than
        // the 150 that one draw can show.
        EXPECT_GT(ground->vertexCount(), 1000u) << c.className;
        ASSERT_NE(ground->getGroundTexture(), nullptr) << c.className;
        // Compares pointers: the layer must use the very texture the cache holds under that name,
        // not another one that looks alike.
        EXPECT_EQ(ground->getGroundTexture(), engine::TextureCache::shared().get(c.groundImage)) << c.className;
        EXPECT_EQ(ground->getSurfaceTexture(), engine::TextureCache::shared().get(c.surfaceImage)) << c.className;
        const float gravity = landscape->getWorld()->GetGravity().y;
        if (c.id == 2) {
            EXPECT_FLOAT_EQ(gravity, -6.f);
        } else {
            // Gravity points down, so a smaller number is a stronger pull than the planet's -6.
            EXPECT_LT(gravity, -6.f) << c.className;
        }
        // The sheets were loaded once, ahead of the loop. Without this call a landscape would
        // release its textures when its scene goes at the end of the round.
        landscape->disableCleanUp();
    }
    progress().setActiveLevelID(7);
    EXPECT_EQ(GameScene::scene(), nullptr) << "no landscape: nothing, never an empty scene";
}

TEST_F(Landscapes, TheStarsOfChunkZeroAreDressedWhenTheLevelEnters) {
    loadLandscapeSheets();
    progress().setActiveLevelID(0);
    engine::Scene* scene = GameScene::scene();
    auto* landscape = dynamic_cast<SimpleLevel*>(scene->children().front());
    ASSERT_NE(landscape, nullptr);
    // The level is built but has not entered yet, so the stars must still be missing; the 20
    // appear after the first frame with the scene running.
    EXPECT_EQ(countTagged(*landscape->getSpriteBatch(), SimpleLevel::kStarTag), 0u);
    director.runWithScene(scene);
    frames(1);
    EXPECT_EQ(countTagged(*landscape->getSpriteBatch(), SimpleLevel::kStarTag), 20u);
}

TEST_F(Landscapes, ALandscapeReleasesItsSheetsUnlessCleanupWasDisabled) {
    loadLandscapeSheets();
    engine::TextureCache& cache = engine::TextureCache::shared();
    progress().setActiveLevelID(2);
    // The round without clean-up goes first and must leave the textures cached; the second must
    // then remove them.
    for (bool cleanup : {false, true}) {
        // Makes sure the sheet is in the cache at the start of the round, so that finding it gone
        // afterwards means the landscape released it.
        ASSERT_NE(cache.addImage("level_three_sheet.png"), nullptr);
        {
            engine::RefPtr<engine::Scene> scene(GameScene::scene());
            auto* landscape = static_cast<SimpleLevel*>(scene->children().front());
            if (!cleanup) landscape->disableCleanUp();
        }
        // The scene came from a factory whose autorelease pool may still hold it after the RefPtr
        // is gone. Draining lets the landscape be destroyed before the cache is read.
        engine::AutoreleasePool::current().drain();
        for (const char* image : {"level_three_sheet.png", "planet_ground.png", "planet_surface.png"})
            EXPECT_EQ(cache.get(image) != nullptr, !cleanup) << image << " cleanup " << cleanup;
    }
}

// No sheet is loaded by the test here, as bringing in the pictures is the loading scene's own
// work.
TEST_F(Landscapes, TheCityLoadsInFourTicksAndStartsTheGameAfterHalfASecond) {
    progress().setActiveLevelID(1);
    director.runWithScene(LoadingScene::scene());
    frames(1);
    engine::Scene* loading = director.runningScene();
    auto* layer = dynamic_cast<LoadingScene*>(loading->children().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLabel()->string(), LangManager::getSharedLangManager()->getPhrase("loading"));
    // Two lines of text would be about twice the line height, so a limit of 1.5 tells one line
    // from two.
    EXPECT_LT(layer->getLabel()->contentSize().height, 1.5f * layer->getLabel()->font()->lineHeight())
        << "the word stays on one line";
    // Four ticks fit into 0.41 s, so they come about a tenth of a second apart and the last falls
    // near 0.4 s.
    seconds(0.41f);
    EXPECT_EQ(layer->getTickCount(), 4);
    EXPECT_NE(engine::TextureCache::shared().get("city_w3.png"), nullptr);
    // Now at about 0.86 s, a little short of the half second after the last tick; the next 0.1 s
    // takes it to about 0.96 s and past that point.
    seconds(0.45f);
    EXPECT_EQ(director.runningScene(), loading) << "still waiting";
    seconds(0.1f);
    EXPECT_NE(director.runningScene(), loading) << "the fade to the game scene has begun";
    EXPECT_EQ(layer->getTickCount(), 4) << "the tick stopped";
}

TEST_F(Landscapes, ALoadingScenePoppedBeforeItFinishesLeavesTheSceneBelowAlone) {
    progress().setActiveLevelID(1);
    engine::Scene* below = engine::Scene::create();
    director.runWithScene(below);
    frames(1);
    director.pushScene(LoadingScene::scene());
    // Stops short of the fourth tick, so the scene is popped with its loading unfinished.
    seconds(0.3f);
    director.popSceneWithFade(1.f);
    // Covers the one-second fade and goes well past the 0.9 s or so at which an undisturbed
    // loading scene would start the game.
    seconds(3.f);
    EXPECT_EQ(director.runningScene(), below) << "the run must not replace the scene it was popped back to";
}

TEST_F(Landscapes, TheVignetteIsStretchedOverTheVisibleArea) {
    engine::RefPtr<TopEffectLayer> layer(TopEffectLayer::create());
    ASSERT_TRUE(layer);
    engine::Sprite* vignette = layer->getVignette();
    // The position is relative to the parent, so it is converted to world space before it is
    // compared with the middle of the screen.
    EXPECT_EQ(layer->convertToWorldSpace(vignette->position()), ScreenPoints::center);
    // The drawn size is the picture's own size times its scale. Width and height are checked apart
    // because the two scales may differ.
    EXPECT_FLOAT_EQ(vignette->contentSize().width * vignette->scaleX(), 480.f);
    EXPECT_FLOAT_EQ(vignette->contentSize().height * vignette->scaleY(), 320.f);
}

}  // namespace
}  // namespace leveltest
