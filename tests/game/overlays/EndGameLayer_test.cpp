// The end-of-run summary: the headline, the lines, the score text and its leaderboard and share calls,
// the fire effects on wide frames, and leaving on a tap only once the reveal is over.
#include "game/overlays/EndGameLayer.h"

#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ParticleBatch.h"
#include "game/overlays/PopUp.h"
#include "tests/game/overlays/OverlayFixture.h"

namespace overlaytest {
namespace {

// Shows the end-of-run summary with chosen results and checks its texts, its timed reveal, the
// platform calls it makes and the way out of the scene. A test calls show, lets frames pass, then
// taps at a point found with centreOf and looks at the calls recorded by the fixture. Time matters
// throughout: taps are still ignored 2.4 s after show and work at 2.6 s, so tests that press a
// button wait 2.6 s first. Tests that loop over cases and build a new summary each time also end
// the director's run between them.
class EndGameLayerTest : public OverlayTest {
protected:
    EndGameLayer* runSummary() {
        engine::Layer* layer = runLayer();
        EndGameLayer* summary = EndGameLayer::create();
        EXPECT_NE(summary, nullptr);
        if (summary) layer->addChild(summary, 3);
        return summary;
    }
    // Takes the middle in the node's own unscaled space and leaves scale and parents to the
    // conversion, which gives the world point that tap expects.
    engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace({node->contentSize().width / 2, node->contentSize().height / 2});
    }
};

TEST_F(EndGameLayerTest, HeadlineNamesWhyTheRunEnded) {
    struct Case {
        long distance;
        bool timeUp;
        const char* key;
    };
    // The first two rows pin the limit, given as the last argument of show: with time up, 29999 of
    // 30000 is still "timeup" and exactly 30000 is already "map_end". Without time up the headline
    // is "crash", however far the run went.
    const Case cases[] = {{29999, true, "timeup"},
                          {30000, true, "map_end"},
                          {45000, true, "map_end"},
                          {45000, false, "crash"},
                          {12, false, "crash"}};
    EndGameLayer* summary = runSummary();
    ASSERT_NE(summary, nullptr);
    // One summary serves all the cases, so show must also replace the headline left by the call
    // before.
    for (const Case& c : cases) {
        summary->show(c.distance, 0, 0, 0, false, c.timeUp, 30000);
        EXPECT_EQ(summary->getTitleLabel()->string(), phrase(c.key)) << c.distance << " " << c.timeUp;
    }
    // If the texts were not loaded and phrase gave back its key, the comparisons above could match
    // key against key and prove nothing.
    EXPECT_STRNE(phrase("timeup"), "timeup") << "the texts are loaded";
}

TEST_F(EndGameLayerTest, SummaryLinesAndTheRecordNote) {
    EndGameLayer* summary = runSummary();
    ASSERT_NE(summary, nullptr);
    const std::string distance = std::string(phrase("distance")) + " 1520m";
    // The arguments are distance, coins, stars, achievements, the record flag, the time-up flag
    // and the limit; the four numbers differ, so a mix-up between lines would show.
    summary->show(1520, 345, 2, 1, false, false, 30000);
    EXPECT_EQ(summary->getDistanceLine()->string(), distance) << "no \" - \" part without a record";
    EXPECT_EQ(summary->getCoinsLine()->string(), std::string(phrase("collected_coins")) + " 345");
    EXPECT_EQ(summary->getStarsLine()->string(), std::string(phrase("collected_stars")) + " 2");
    EXPECT_EQ(summary->getAchievementsLine()->string(), std::string(phrase("completed_achievements")) + " 1");
    summary->show(1520, 345, 2, 1, true, false, 30000);
    EXPECT_EQ(summary->getDistanceLine()->string(), distance + " - " + phrase("record_beaten"));

    // The lines are revealed one by one, each with the splash sound, and rest at 0.65.
    EXPECT_FLOAT_EQ(summary->getStarsLine()->scale(), 0.f);
    // 144 frames, enough for the last line to finish growing from 0 to its resting scale.
    seconds(2.4f);
    EXPECT_FLOAT_EQ(summary->getDistanceLine()->scale(), 0.65f);
    EXPECT_FLOAT_EQ(summary->getAchievementsLine()->scale(), 0.65f);
    EXPECT_TRUE(playedEffect("sounds/splash.ogg"));
    EXPECT_EQ(summary->position(), ScreenPoints::center) << "slid up to the centre";
}

TEST_F(EndGameLayerTest, ScoreGoesToTheLeaderboardAndTheRankingsButton) {
    gm().setActiveLevelID(2);
    EndGameLayer* summary = runSummary();
    ASSERT_NE(summary, nullptr);
    summary->show(1520, 0, 0, 0, false, true, 30000);
    // No frame has run since show, so the score is sent by show itself and does not wait for the
    // reveal.
    ASSERT_EQ(callsTo("nativeSubmitScore").size(), 1u);
    // The level ID and the distance in metres, joined by an exclamation mark: level 2 and 1520
    // give "2!1520".
    EXPECT_EQ(callsTo("nativeSubmitScore")[0].argument, "2!1520");
    seconds(2.6f);
    tap(centreOf(summary->getRankingsItem()));
    ASSERT_EQ(callsTo("nativeSubmitAndShow").size(), 1u);
    EXPECT_EQ(callsTo("nativeSubmitAndShow")[0].argument, "2!1520");
    EXPECT_EQ(director.sceneStackSize(), 1u) << "a button is not a tap to continue";
}

TEST_F(EndGameLayerTest, TapLeavesOnlyAfterTheReveal) {
    engine::Scene* menu = engine::Scene::create();
    // The game scene is pushed over a menu so that there is a scene to go back to; runSummary
    // would leave the summary's scene alone on the stack.
    director.runWithScene(menu);
    frames(1);
    engine::Scene* game = engine::Scene::create();
    engine::Layer* hud = engine::Layer::create();
    game->addChild(hud);
    EndGameLayer* summary = EndGameLayer::create();
    ASSERT_NE(summary, nullptr);
    hud->addChild(summary, 3);
    director.pushScene(game);
    frames(1);
    summary->show(100, 0, 0, 0, false, false, 30000);

    seconds(2.4f);
    tap(ScreenPoints::center);
    // The back key is tried as well as the tap, since neither may leave during the reveal.
    engine::InputDispatcher::shared().backKey();
    frames(1);
    EXPECT_EQ(director.runningScene(), game) << "taps during the reveal do nothing";
    EXPECT_TRUE(callsTo("nativeCount").empty());
    seconds(0.2f);
    EXPECT_EQ(summary->getTapLabel()->string(), phrase("tap_to_continue"));
    tap(ScreenPoints::center);
    EXPECT_EQ(callsTo("nativeCount").size(), 1u) << "the rating prompt counts the run";
    // Touch goes off with the first tap, while the scene is still on its way out, so further taps
    // are not taken as another request to leave.
    EXPECT_FALSE(summary->isTouchEnabled());
    seconds(1.2f);
    EXPECT_EQ(director.runningScene(), menu);
}

TEST_F(EndGameLayerTest, FireOnlyOnWideFrames) {
    // 800 by 480 is a ratio of about 1.67 and gets two fires; 1024 by 768 is about 1.33 and gets
    // none.
    const std::pair<engine::Size, size_t> cases[] = {{{800.f, 480.f}, 2u}, {{1024.f, 768.f}, 0u}};
    for (auto [frame, fires] : cases) {
        // Set before the summary is created, so that both its creation and show see the new frame.
        director.setFrameSize(frame.width, frame.height);
        EndGameLayer* summary = runSummary();
        ASSERT_NE(summary, nullptr);
        summary->show(10, 0, 0, 0, false, false, 30000);
        EXPECT_EQ(summary->getFireBatch()->childrenCount(), fires) << frame.width << "x" << frame.height;
        // Ends this case's run and steps the loop once with no time passing, before the next case
        // calls runWithScene again.
        director.end();
        director.mainLoop(0.f);
    }
}

TEST_F(EndGameLayerTest, ShareAsksFirstAndSendsTheShareText) {
    struct Case {
        bool loggedIn;
        int level;
        const char* message;
        const char* method;
        const char* landscape;  // null: nothing is shared
    };
    const Case cases[] = {{true, 1, "fb_share", "nativeShare", "level_city"},
                          {false, 3, "fb_login_share", "nativeLoginShare", "level_mountains"},
                          {true, 7, "fb_share", "nativeShare", nullptr}};
    for (const Case& c : cases) {
        // The recorded calls pile up over the cases. The last case expects no nativeShare, so the
        // one from the first case would make it fail.
        calls.clear();
        gm().setLoggedIn(c.loggedIn);
        gm().setActiveLevelID(c.level);
        EndGameLayer* summary = runSummary();
        ASSERT_NE(summary, nullptr);
        summary->show(812, 0, 0, 0, false, true, 30000);
        seconds(2.6f);
        tap(centreOf(summary->getShareItem()));
        PopUp* popUp = nullptr;
        for (engine::Node* child : summary->children())
            if (auto* p = dynamic_cast<PopUp*>(child)) popUp = p;
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->getLabel()->string(), phrase(c.message));
        EXPECT_FALSE(summary->getButtonMenu()->isEnabled());
        // Lets the pop-up come up before its button is tapped; the same wait after the tap lets it
        // close, so the menu and touch can be checked as enabled again.
        seconds(0.2f);
        tap(centreOf(popUp->getAcceptItem()));
        seconds(0.2f);
        const auto shared = callsTo(c.method);
        if (c.landscape) {
            ASSERT_EQ(shared.size(), 1u) << c.method;
            EXPECT_EQ(shared[0].argument, std::string(phrase("share_score")) + " 812m!\n" + phrase("msg_level") + ": " +
                                              phrase(c.landscape) + "\n" + phrase("beat_me"));
        } else {
            EXPECT_TRUE(shared.empty()) << "no landscape, nothing to share";
        }
        // Checked for every case, so the controls must also come back when the level has no
        // landscape and nothing was shared.
        EXPECT_TRUE(summary->getButtonMenu()->isEnabled());
        EXPECT_TRUE(summary->isTouchEnabled());
        director.end();
        director.mainLoop(0.f);
    }
}

}  // namespace
}  // namespace overlaytest
