// The achievements screen: rows in catalogue order with rewards and completion marks, the tabs, and
// the keys that have no list.
#include "game/screens/AchiScene.h"

#include <filesystem>

#include "engine/render/Label.h"
#include "tests/game/screens/InfoScreenFixture.h"

namespace {

using screenstest::InfoScreenTest;

// Keeps the children's order, which callers rely on: label 0 is the phrase and label 1 the coins.
std::vector<engine::Label*> labelsOf(const engine::Node* row) {
    std::vector<engine::Label*> labels;
    for (engine::Node* child : row->children())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    return labels;
}

bool hasMark(const engine::Node* row) {
    for (engine::Label* label : labelsOf(row))
        if (label->string() == AchiScene::kCompletedMark) return true;
    return false;
}

bool atTop(const engine::ScrollView* list) {
    // At the top, the content's upper edge meets the view's: offset + content height equals the
    // view height. Content 500 high in a view of 300 needs offset -200; content 100 high needs
    // 200, so short lists can pass too.
    return std::abs(list->contentOffset().y + list->container()->contentSize().height - list->viewSize().height) <
           0.01f;
}

class AchiSceneTest : public InfoScreenTest {};

TEST_F(AchiSceneTest, RowsFollowTheCatalogueOrderWithRewardsAndMarksOnlyWhenCompleted) {
    std::vector<std::string> travel;
    for (const std::string& key : progress().getAllAchievementKeysInOrder())
        if (progress().getAchievementCategory(key) == 1) travel.push_back(key);
    // At least three keys, so the completed row has an unmarked row on either side.
    ASSERT_GE(travel.size(), 3u);
    // Recorded before the screen opens, so the screen has it when it fills its rows.
    progress().completeAchievement(travel[1]);

    AchiScene* screen = open<AchiScene>(AchiScene::scene());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTitle()->string(), "Traveller");
    const auto& rows = screen->getRows(1);
    ASSERT_EQ(rows.size(), travel.size());
    const float containerHeight = screen->getList(1)->container()->contentSize().height;
    // Running edge: each row must end at the top where the one above it began, starting from the
    // container's full height.
    float top = containerHeight;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(travel[i]);
        const std::vector<engine::Label*> labels = labelsOf(rows[i]);
        ASSERT_GE(labels.size(), 2u);
        EXPECT_EQ(labels[0]->string(), LangManager::getSharedLangManager()->getPhrase(travel[i]));
        EXPECT_EQ(labels[1]->string(), "+" + std::to_string(progress().getAchievementCoins(travel[i])));
        EXPECT_EQ(hasMark(rows[i]), i == 1);
        const engine::Color3B expected = i % 2 == 0 ? engine::Color3B{18, 18, 18} : engine::Color3B{36, 36, 36};
        EXPECT_EQ(rows[i]->color(), expected);
        // Stacked top first, without gaps.
        EXPECT_NEAR(rows[i]->position().y + rows[i]->contentSize().height, top, 0.01f);
        top = rows[i]->position().y;
    }
    // Ending at 0 means that the row heights add up to the container's height.
    EXPECT_NEAR(top, 0.f, 0.01f);

    // Every key of the catalogue has its row in one of the six lists.
    size_t total = 0;
    for (int category = 1; category <= AchiScene::kCategoryCount; ++category) total += screen->getRows(category).size();
    EXPECT_EQ(total, progress().getAllAchievementKeysInOrder().size());
}

TEST_F(AchiSceneTest, TabsSwitchTheListAndEachListOpensAtItsTopAgain) {
    AchiScene* screen = open<AchiScene>(AchiScene::scene());
    ASSERT_NE(screen, nullptr);
    // The tab on show is disabled, which is what keeps a second tap from clicking.
    EXPECT_FALSE(screen->getTab(1)->isEnabled());
    EXPECT_TRUE(screen->getList(1)->isVisible());

    tap(screen->getTab(3));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(screen->getTitle()->string(), "Mechanic");
    EXPECT_EQ(screen->getSelectedTab(), screen->getTab(3));
    EXPECT_FALSE(screen->getTab(3)->isEnabled());
    EXPECT_TRUE(screen->getTab(1)->isEnabled());
    for (int category = 1; category <= AchiScene::kCategoryCount; ++category)
        EXPECT_EQ(screen->getList(category)->isVisible(), category == 3) << category;

    // The tab on show cannot be pressed again.
    tap(screen->getTab(3));
    EXPECT_EQ(clicks(), 1);

    engine::ScrollView* mech = screen->getList(3);
    // Fatal because a list that fits its view springs back to the top, and the drag below would
    // then prove nothing.
    ASSERT_GT(mech->container()->contentSize().height, mech->viewSize().height) << "needs a list longer than the view";
    dragView(mech, 0.f, 80.f);
    // Time for the movement to settle, so that atTop sees a resting list.
    seconds(1.f);
    EXPECT_FALSE(atTop(mech));
    tap(screen->getTab(1));
    // Leaving and coming back resets the list, undoing the 80 point drag.
    tap(screen->getTab(3));
    EXPECT_TRUE(atTop(mech));

    // Past the end the list bounces back into its range.
    dragView(mech, 0.f, -120.f);
    seconds(1.f);
    EXPECT_TRUE(atTop(mech));

    // 0 and 7 lie just outside the range 1 to 6; both must leave title and list as they are.
    screen->switchCategory(0);
    screen->switchCategory(7);
    EXPECT_EQ(screen->getTitle()->string(), "Mechanic");
    EXPECT_TRUE(mech->isVisible());
}

TEST_F(AchiSceneTest, KeysWithoutAListAreLeftOutAndEmptyCategoriesShowNothing) {
    const auto sparse = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "sparse";
    // The paths have to be in place before the screen opens, as it takes its rows from the files
    // found there.
    engine::FileUtils::getInstance().setSearchPaths({sparse.string(), "small"});

    AchiScene* screen = open<AchiScene>(AchiScene::scene());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRows(1).size(), 2u);
    EXPECT_EQ(labelsOf(screen->getRows(1)[0])[0]->string(), "t_one");
    EXPECT_EQ(labelsOf(screen->getRows(1)[1])[0]->string(), "t_two");
    EXPECT_EQ(screen->getRows(3).size(), 1u);
    // These categories have no key in this catalogue, yet each still owns a list: an empty one of
    // height 0.
    for (int category : {2, 4, 5, 6}) {
        EXPECT_TRUE(screen->getRows(category).empty()) << category;
        EXPECT_FLOAT_EQ(screen->getList(category)->container()->contentSize().height, 0.f);
    }
    // A short list hangs from the top of the view and stays there when dragged.
    engine::ScrollView* travel = screen->getList(1);
    EXPECT_TRUE(atTop(travel));
    dragView(travel, 0.f, 50.f);
    seconds(1.f);
    EXPECT_TRUE(atTop(travel));

    // A tab over an empty list still switches.
    tap(screen->getTab(2));
    EXPECT_EQ(screen->getTitle()->string(), "Flyer");
    EXPECT_TRUE(screen->getList(2)->isVisible());
}

}  // namespace
