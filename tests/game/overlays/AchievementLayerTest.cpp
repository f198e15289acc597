// Achievement toasts: queued keys follow one another, each lasting 3 s, with the category's icon, the
// phrase and the reward; one text label at a time.
#include "game/overlays/AchievementLayer.h"

#include "engine/core/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/game/overlays/OverlayFixture.h"

namespace overlaytest {
namespace {

// Steps a toast layer through the director frame by frame and checks what is shown and heard. The
// first test uses the queue: keys are handed over with addNewKey, and the frames that follow bring
// them up one at a time. The second calls showAchievement directly, whose result tells whether the
// toast was started. Both begin with runToasts, which sets up a new scene, and read the text back
// through labelText, where an empty string means that no label is up.
class AchievementLayerTest : public OverlayTest {
protected:
    // The checks here are non-fatal because the ASSERT macros need a function returning void. A
    // failed create therefore comes back as null, and each caller asserts the pointer before using
    // it.
    AchievementLayer* runToasts() {
        engine::Layer* layer = runLayer();
        AchievementLayer* toasts = AchievementLayer::create();
        EXPECT_NE(toasts, nullptr);
        if (toasts) layer->addChild(toasts, 2);
        return toasts;
    }
    static std::string labelText(AchievementLayer* toasts) {
        auto* label = dynamic_cast<engine::Label*>(toasts->getChildByTag(AchievementLayer::kLabelTag));
        return label ? label->string() : std::string();
    }
};

TEST_F(AchievementLayerTest, KeysAddedTogetherAreToastedInTurnThreeSecondsEach) {
    AchievementLayer* toasts = runToasts();
    ASSERT_NE(toasts, nullptr);
    const char* keys[] = {"a_overall_dist_1000", "a_fly_time_5sec", "a_reach_4000m_map3"};
    // At rest the toast waits wholly above the screen.
    EXPECT_GE(toasts->getTab()->convertToWorldSpace({0.f, 0.f}).y, ScreenPoints::tl.y);
    for (const char* key : keys) toasts->addNewKey(key);
    EXPECT_EQ(labelText(toasts), "") << "adding shows nothing by itself";

    // When each toast's text appeared, and the highest the box came (its top edge in the world).
    std::vector<std::pair<std::string, int>> starts;
    float lowestTop = 1e9f;
    // 600 frames are 10 s at 60 frames a second; three toasts of 3 s need 9 s, so about a second
    // is left over.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        frames(1);
        const std::string text = labelText(toasts);
        // Only a change of text is recorded, so a toast whose label is read on some 180 frames
        // gives one entry. This relies on neighbouring keys having different texts.
        if (!text.empty() && (starts.empty() || starts.back().first != text)) starts.push_back({text, frame});
        const engine::ColorLayer* box = toasts->getBox();
        lowestTop = std::min(lowestTop, box->convertToWorldSpace({0.f, box->contentSize().height}).y);
    }
    ASSERT_EQ(starts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const std::string expected = std::string(phrase(keys[i])) + "\n+" + std::to_string(gm().getAchievementCoins(keys[i]));
        EXPECT_EQ(starts[i].first, expected);
        if (i > 0) {
            EXPECT_NEAR(starts[i].second - starts[i - 1].second, 180, 1) << "each lasts 3.0 s, no overlap";
        }
    }
    // Pins the first reward as a literal, since the expected text above takes its number from
    // getAchievementCoins and would follow any change there.
    EXPECT_NE(starts[0].first.find("\n+500"), std::string::npos);
    EXPECT_NEAR(lowestTop, ScreenPoints::tl.y - 10.f, 0.5f) << "comes down to 10 points below the top";
    EXPECT_EQ(toasts->queuedKeys(), 0u);
    size_t labels = 0;
    for (engine::Node* child : toasts->children()) labels += dynamic_cast<engine::Label*>(child) != nullptr;
    EXPECT_EQ(labels, 1u) << "each toast replaces the previous label";
    EXPECT_GE(std::count_if(audioLog->begin(), audioLog->end(),
                            [](const engine::AudioCall& c) { return c.file == "sounds/achievement.ogg"; }),
              3);
}

TEST_F(AchievementLayerTest, IconFollowsTheCategoryAndAnUnknownKeyShowsNone) {
    AchievementLayer* toasts = runToasts();
    ASSERT_NE(toasts, nullptr);
    ASSERT_TRUE(toasts->showAchievement("a_fly_time_5sec"));
    EXPECT_TRUE(toasts->getIcon()->isVisible());
    EXPECT_EQ(toasts->getIcon()->spriteFrame(), engine::SpriteFrameCache::shared().getSpriteFrame("flyer_a.png"));
    EXPECT_FALSE(toasts->showAchievement("a_overall_dist_1000")) << "busy while a toast is on";
    // 186 frames, just past the 180 of one toast, so the layer takes a key again.
    seconds(3.1f);
    ASSERT_TRUE(toasts->showAchievement("no_such_key"));
    EXPECT_FALSE(toasts->getIcon()->isVisible());
    EXPECT_EQ(labelText(toasts), "no_such_key\n+0") << "a missing text shows its key";
}

}  // namespace
}  // namespace overlaytest
