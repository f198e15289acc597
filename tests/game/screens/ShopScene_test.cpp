// The coin offers: which rows are listed, the balance as built, and the offers handed to the
// application layer.
#include "game/screens/ShopScene.h"

#include "engine/render/Label.h"
#include "game/app/PlatformServices.h"
#include "tests/game/screens/InfoScreenFixture.h"

namespace {

using screenstest::InfoScreenTest;

class ShopSceneTest : public InfoScreenTest {};

// Both passes share one player progress, and nothing in the loop takes the like back. The
// not-liked case therefore has to stay first in the table, or it would run against a player who
// has already liked.
TEST_F(ShopSceneTest, TheLikeOfferIsListedFirstUntilItsRewardHasCome) {
    const struct {
        bool liked;
        // Parallel lists in order from the top: entry i of both belongs to row i. One offer gone
        // means one entry fewer in each.
        std::vector<std::string> amounts, captions;
    } cases[] = {
        {false, {"2000", "Free coins"}, {"Like us", "Code"}},
        {true, {"Free coins"}, {"Code"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.liked ? "liked" : "not liked");
        if (c.liked) progress().setFBLike();
        ShopScene* screen = ShopScene::create();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getOfferAmounts(), c.amounts);
        EXPECT_EQ(screen->getOfferCaptions(), c.captions);
        const auto& rows = screen->getRows();
        ASSERT_EQ(rows.size(), c.amounts.size());
        // The shade goes with the place in the list, not with the offer: "Free coins" is the
        // second row at 36 before the like and the first row at 18 after it.
        EXPECT_EQ(rows.front()->color(), (engine::Color3B{18, 18, 18}));
        if (rows.size() > 1) {
            EXPECT_EQ(rows[1]->color(), (engine::Color3B{36, 36, 36}));
            // The y axis points up, so the row listed first has the larger y.
            EXPECT_GT(rows[0]->position().y, rows[1]->position().y);
        }
        // The top row hangs from the top of the list.
        const engine::Node* column = screen->getScrollView()->container();
        EXPECT_FLOAT_EQ(rows.front()->position().y + rows.front()->contentSize().height, column->contentSize().height);
        // Each offer's button is 80 x 37 points and ends 0.01 W before the right edge.
        for (engine::MenuItem* button : screen->getOfferButtons()) {
            ASSERT_NE(button, nullptr);
            const engine::Rect box = button->boundingBox();
            EXPECT_NEAR(box.size.width, 80.f, 0.01f);
            EXPECT_NEAR(box.size.height, 37.f, 0.01f);
            EXPECT_NEAR(box.origin.x + box.size.width, ScreenPoints::rm.x - 0.01f * ScreenPoints::width, 0.01f);
        }
    }
}

TEST_F(ShopSceneTest, TheBalanceIsTheOneTheScreenWasBuiltWith) {
    progress().addCoins(1500);
    ShopScene* screen = open<ShopScene>(ShopScene::scene());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getBalanceLabel(), nullptr);
    // Compared with the stored balance instead of a literal 1500, so the check holds whatever
    // amount the fixture starts with.
    EXPECT_EQ(screen->getBalanceLabel()->string(), std::to_string(progress().getCoins()));
    const std::string shown = screen->getBalanceLabel()->string();
    progress().addCoins(2000);
    // Half a second of frames gives the label a chance to change; it must still show the text from
    // before the second deposit.
    seconds(0.5f);
    EXPECT_EQ(screen->getBalanceLabel()->string(), shown);
}

TEST_F(ShopSceneTest, AnOfferTheApplicationLayerTakesSendsThePlayerBackToTheMenu) {
    auto likes = answer(PlatformServices::kShopClass, PlatformServices::kLikeCoinsMethod);
    ShopScene* screen = open<ShopScene>(ShopScene::scene());
    ASSERT_NE(screen, nullptr);
    // Checked before indexing: without a like the buttons are the like offer at 0 and the free
    // coins at 1.
    ASSERT_EQ(screen->getOfferButtons().size(), 2u);

    // No offer wall on this layer: only the click, and the screen stays.
    tap(screen->getOfferButtons()[1]);
    EXPECT_EQ(clicks(), 1);
    // The same wait brings the menu back after the accepted offer below, so a scene change would
    // have shown by now.
    seconds(1.2f);
    EXPECT_EQ(director.runningScene(), screen->parent());
    EXPECT_TRUE(screen->isBackKeyEnabled());

    tap(screen->getOfferButtons()[0]);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(likes->size(), 1u);
    seconds(1.2f);
    EXPECT_TRUE(menuShowsAgain());
}

TEST_F(ShopSceneTest, TheFreeCoinsOfferIsHandedOverToo) {
    auto walls = answer(PlatformServices::kShopClass, PlatformServices::kFreeCoinsMethod);
    // Removes the like row, which moves the free coins button from index 1 to index 0.
    progress().setFBLike();
    ShopScene* screen = open<ShopScene>(ShopScene::scene());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getOfferButtons().size(), 1u);
    tap(screen->getOfferButtons()[0]);
    EXPECT_EQ(walls->size(), 1u);
    seconds(1.2f);
    EXPECT_TRUE(menuShowsAgain());
}

}  // namespace
