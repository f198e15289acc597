/*
 * Runs the splash scene from emptied caches and follows its loading through to the menu. The
 * fixture clears the sprite frames and textures first, so a resource found later must have been
 * loaded during the test. The test advances frames until the load step reaches a given number,
 * then looks for one resource that belongs to that step. After the sound preloads it moves on in
 * seconds, through the wait and the fade, and checks that the menu has replaced the splash.
 */
#include <string>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/screens/SplashScene.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace menutest {
namespace {

class SplashTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Whatever other tests of the binary cached: the splash must load it all itself.
        engine::SpriteFrameCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
    }
    size_t preloads(engine::AudioCall::Op op) const {
        size_t n = 0;
        // The comparison adds 1 for a matching call and 0 otherwise.
        for (const auto& call : *audioLog) n += call.op == op;
        return n;
    }
};

TEST_F(SplashTest, LoadsOneItemPerTickThenFadesToTheMenuOnce) {
    engine::Scene* scene = SplashScene::scene();
    ASSERT_NE(scene, nullptr);
    auto* splash = static_cast<SplashScene*>(scene->children().front());
    director.runWithScene(scene);
    frames(1);
    // The trailing underscore keeps this local from hiding the inherited frames() that is called
    // below.
    auto& frames_ = engine::SpriteFrameCache::shared();
    auto& textures = engine::TextureCache::shared();
    EXPECT_NE(textures.get(SplashScene::kLogoFile), nullptr);
    EXPECT_FALSE(frames_.hasSpriteFrame("jeep_body.png"));

    struct Step {
        int step;
        bool (*loaded)();
    };
    // Keep the steps in ascending order: the loop below can move the splash forward but not back.
    const Step steps[] = {
        {1, [] { return engine::SpriteFrameCache::shared().hasSpriteFrame("jeep_body.png"); }},
        {2, [] { return engine::SpriteFrameCache::shared().hasSpriteFrame("menu_tree.png"); }},
        {3, [] { return engine::SpriteFrameCache::shared().hasSpriteFrame("menu_play_big_up.png"); }},
        {4, [] { return engine::SpriteFrameCache::shared().hasSpriteFrame("ostrel_coin.png"); }},
        {5, [] { return engine::TextureCache::shared().get("fonts/main_font.png") != nullptr; }},
        {6, [] { return engine::TextureCache::shared().get("ground.png") != nullptr; }},
        {7, [] { return engine::TextureCache::shared().get("surface.png") != nullptr; }},
        {8, [] { return engine::TextureCache::shared().get("particles/star_particles.png") != nullptr; }},
    };
    for (const Step& s : steps) {
        while (splash->getLoadStep() < s.step) frames(1);
        // The wait ends at the first frame that reaches the step or passes it, so equality also
        // catches a frame that advances by two.
        EXPECT_EQ(splash->getLoadStep(), s.step);
        EXPECT_TRUE(s.loaded()) << "step " << s.step;
    }
    while (splash->getLoadStep() < 9) frames(1);
    EXPECT_EQ(preloads(engine::AudioCall::Op::PreloadEffect), 9u);
    EXPECT_EQ(preloads(engine::AudioCall::Op::PreloadMusic), 1u);

    // Tick 10 at about 2 s, then 2 s of waiting, then a 1 s fade.
    seconds(1.8f);
    EXPECT_EQ(director.runningScene(), scene);
    // About 2.3 s after loading the fade is under way, so the running scene is already not the
    // splash; the next 1.5 s outlast the fade.
    seconds(0.5f);
    EXPECT_NE(director.runningScene(), scene);
    seconds(1.5f);
    engine::Scene* menuScene = director.runningScene();
    ASSERT_NE(menuScene, nullptr);
    ASSERT_EQ(menuScene->childrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MenuScene*>(menuScene->children().front()), nullptr);
    // A depth of one shows that the menu replaced the splash instead of being stacked on top of
    // it.
    EXPECT_EQ(director.sceneStackSize(), 1u);
    EXPECT_EQ(textures.get(SplashScene::kLogoFile), nullptr);
    EXPECT_EQ(textures.get(SplashScene::kGearFile), nullptr);

    seconds(6.f);
    EXPECT_EQ(director.runningScene(), menuScene) << "the menu is entered once";
}

}  // namespace
}  // namespace menutest
