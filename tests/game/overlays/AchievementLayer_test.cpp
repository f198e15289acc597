// Achievement toasts: queued keys follow one another, each lasting 3 s, with the category's icon, the
// phrase and the reward; one text label at a time; in a run, every toast keeps clear of the HUD.
#include "game/overlays/AchievementLayer.h"

#include "engine/render/MenuItem.h"
#include "game/overlays/UiLayer.h"

#include "engine/core/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/game/overlays/OverlayFixture.h"

namespace overlaytest {
namespace {

// Runs toasts frame by frame, first alone and then over a filled HUD, and checks their order,
// timing, text, icon and place on the screen. The queue test hands over keys with addNewKey and
// lets the frames bring them up, while the other two call showAchievement, which refuses a key as
// long as a toast is on, so they must wait between calls. For the HUD test, worldBox brings nodes
// with different parents into one coordinate space and overlap compares the results.
class AchievementLayerTest : public OverlayTest {
protected:
    // Returns null when create fails, after a non-fatal check, because ASSERT macros cannot be
    // used in a function that returns a value; callers assert the pointer themselves.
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
    // Starts far above the screen so that the first frame's top edge replaces it; from then on the
    // minimum keeps the lowest point reached.
    float lowestTop = 1e9f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        frames(1);
        const std::string text = labelText(toasts);
        // Stores the frame at which the text changes, not every frame it is seen, so the
        // differences between entries below are the toasts' durations in frames.
        if (!text.empty() && (starts.empty() || starts.back().first != text)) starts.push_back({text, frame});
        const engine::ColorLayer* box = toasts->getBox();
        lowestTop = std::min(lowestTop, box->convertToWorldSpace({0.f, box->contentSize().height}).y);
    }
    ASSERT_EQ(starts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const std::string expected = std::string(phrase(keys[i])) + "\n+" +
                                     std::to_string(gm().getAchievementCoins(keys[i]));
        EXPECT_EQ(starts[i].first, expected);
        if (i > 0) {
            // 3.0 s at 60 frames a second is 180 frames; one frame either way is allowed for
            // rounding at the frame edges.
            EXPECT_NEAR(starts[i].second - starts[i - 1].second, 180, 1) << "each lasts 3.0 s, no overlap";
        }
    }
    EXPECT_NE(starts[0].first.find("\n+500"), std::string::npos);
    EXPECT_NEAR(lowestTop, ScreenPoints::tl.y - 10.f, 0.5f) << "comes down to 10 points below the top";
    EXPECT_EQ(toasts->queuedKeys(), 0u);
    size_t labels = 0;
    for (engine::Node* child : toasts->children()) labels += dynamic_cast<engine::Label*>(child) != nullptr;
    EXPECT_EQ(labels, 1u) << "each toast replaces the previous label";
    // Any recorded call that names the file is counted, whatever its kind, hence at least three
    // and not exactly three.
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
    // The toast started above must be over first, or the next showAchievement would return false
    // like the one just before.
    seconds(3.1f);
    ASSERT_TRUE(toasts->showAchievement("no_such_key"));
    EXPECT_FALSE(toasts->getIcon()->isVisible());
    EXPECT_EQ(labelText(toasts), "no_such_key\n+0") << "a missing text shows its key";
}

// A node's box in world points, rotation and scale included.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect local = node->boundingBox();
    // boundingBox is in the parent's space, so the conversion has to go through the parent; the
    // node must have one.
    const engine::Node* parent = node->parent();
    const engine::Vec2 a = parent->convertToWorldSpace({local.origin.x, local.origin.y});
    const engine::Vec2 b = parent->convertToWorldSpace(
        {local.origin.x + local.size.width, local.origin.y + local.size.height});
    // Taking the minimum and the absolute difference keeps the origin at the lower left and the
    // size positive even if a mirrored ancestor swaps the two corners.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The comparisons are strict, so boxes that merely touch do not overlap: spans 0 to 10 and 10 to
// 20 fail on 10 < 10. The boxes must cross on both axes.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

TEST_F(AchievementLayerTest, EveryToastInEveryLanguageIsAtMostThreeLinesAndKeepsClearOfTheHud) {
    gm().addCoins(123456);  // six digits: the widest counter a player is likely to have
    engine::Layer* level = runLayer();
    UiLayer* hud = UiLayer::create();
    ASSERT_NE(hud, nullptr);
    level->addChild(hud, 2);
    AchievementLayer* toasts = AchievementLayer::create();
    ASSERT_NE(toasts, nullptr);
    // The toasts hang under the HUD here, not under the level, so their positions pass through the
    // HUD's transform as well.
    hud->addChild(toasts, 2);
    frames(1);
    hud->initCoinsAtStart();
    hud->updateTimeLabel(32);
    hud->setAirTimeLabelVisibility(true);
    hud->updateAirTimeLabel(1000);  // the widest bonus a jump of a few seconds pays
    frames(10);                     // past the pulse, at rest
    // Holds pointers rather than boxes, so worldBox measures each item afresh for every toast; the
    // name only serves the failure message.
    const struct {
        const char* name;
        const engine::Node* node;
    } hudItems[] = {{"jump bonus", hud->getAirBonusLabel()},
                    {"praise", hud->getAirPraiseLabel()},
                    {"clock", hud->getTimeLabel()},
                    {"coins", hud->getCoinLabel()},
                    {"pause button", hud->getPauseItem()}};

    const std::vector<std::string> keys = gm().getAllAchievementKeysInOrder();
    // Guards the loops below, which would pass without checking anything if the list of keys came
    // back empty.
    ASSERT_GT(keys.size(), 40u);
    for (int lang : {LangManager::LANG_EN, LangManager::LANG_DE, LangManager::LANG_PL}) {
        // The language manager is shared, so the last language stays set when the test ends; the
        // fixture's SetUp puts English back for the next one.
        LangManager::getSharedLangManager()->setLang(lang);
        for (const std::string& key : keys) {
            ASSERT_TRUE(toasts->showAchievement(key)) << key;
            // Waits out the slide down and a little more, so the box is measured at rest.
            seconds(AchievementLayer::kSlideSeconds + 0.1f);
            auto* label = dynamic_cast<engine::Label*>(toasts->getChildByTag(AchievementLayer::kLabelTag));
            ASSERT_NE(label, nullptr);
            const engine::Rect box = worldBox(toasts->getBox());
            // Three lines are two for the phrase and one for the reward, which follows a line
            // break of its own.
            EXPECT_LE(label->layout().lines, 3u) << lang << " " << key << ": the phrase wraps into more than two lines";
            EXPECT_GE(box.origin.x, ScreenPoints::bl.x) << key;
            EXPECT_LE(box.origin.x + box.size.width, ScreenPoints::br.x) << key;
            for (const auto& item : hudItems)
                EXPECT_FALSE(overlap(box, worldBox(item.node))) << lang << " " << key << " covers the " << item.name;
            // With the wait above this makes slide in, stay and slide out plus 0.1 s, so the layer
            // is free when the next key is asserted.
            seconds(AchievementLayer::kStaySeconds + AchievementLayer::kSlideSeconds);
        }
    }
}

}  // namespace
}  // namespace overlaytest
