// Every information screen is pushed over the menu, scrolls only up and down, and goes back to the
// menu through its back button and through the back key, which it takes only once its entry fade is over.
#include "tests/game/screens/InfoScreenFixture.h"

#include "engine/render/Menu.h"
#include "game/screens/AboutScene.h"
#include "game/screens/AchiScene.h"
#include "game/screens/DriverScene.h"
#include "game/screens/ShopScene.h"

namespace {

using screenstest::InfoScreenTest;

template <class Screen>
struct Parts;
template <>
struct Parts<AchiScene> {
    static engine::MenuItem* back(AchiScene* s) { return s->getBackItem(); }
    static engine::ScrollView* list(AchiScene* s) { return s->getList(1); }
};
template <>
struct Parts<DriverScene> {
    static engine::MenuItem* back(DriverScene* s) { return s->getBackItem(); }
    static engine::ScrollView* list(DriverScene* s) { return s->getList(); }
};
template <>
struct Parts<AboutScene> {
    static engine::MenuItem* back(AboutScene* s) {
        return dynamic_cast<engine::MenuItem*>(s->getBackMenu()->children().front());
    }
    static engine::ScrollView* list(AboutScene* s) { return s->getScrollView(); }
};
template <>
struct Parts<ShopScene> {
    static engine::MenuItem* back(ShopScene* s) {
        return dynamic_cast<engine::MenuItem*>(s->getBackMenu()->children().front());
    }
    static engine::ScrollView* list(ShopScene* s) { return s->getScrollView(); }
};

template <class Screen>
class ScreenNavigationTest : public InfoScreenTest {};

using Screens = testing::Types<AchiScene, DriverScene, AboutScene, ShopScene>;
TYPED_TEST_SUITE(ScreenNavigationTest, Screens);

TYPED_TEST(ScreenNavigationTest, BackKeyOnlyAfterTheEntryFadeThenBackToTheMenu) {
    TypeParam* screen = this->template open<TypeParam>(TypeParam::scene(), false);
    ASSERT_NE(screen, nullptr);
    this->seconds(0.5f);
    EXPECT_FALSE(screen->isBackKeyEnabled());
    engine::InputDispatcher::shared().backKey();
    this->seconds(0.6f);
    ASSERT_EQ(this->director.runningScene(), screen->parent()) << "the back key during the fade did something";
    EXPECT_TRUE(screen->isBackKeyEnabled());
    EXPECT_EQ(this->clicks(), 0);

    engine::InputDispatcher::shared().backKey();
    EXPECT_EQ(this->clicks(), 1);
    EXPECT_FALSE(screen->isBackKeyEnabled());
    EXPECT_FALSE(screen->isTouchEnabled());
    this->frames(1);
    EXPECT_TRUE(this->director.isTransitionRunning());
    this->seconds(1.1f);
    EXPECT_TRUE(this->menuShowsAgain());
}

TYPED_TEST(ScreenNavigationTest, BackButtonReturnsToTheMenu) {
    TypeParam* screen = this->template open<TypeParam>(TypeParam::scene());
    ASSERT_NE(screen, nullptr);
    engine::MenuItem* back = Parts<TypeParam>::back(screen);
    ASSERT_NE(back, nullptr);
    this->tap(back);
    EXPECT_EQ(this->clicks(), 1);
    this->seconds(1.1f);
    EXPECT_TRUE(this->menuShowsAgain());
}

TYPED_TEST(ScreenNavigationTest, ListOpensAtItsTopAndScrollsOnlyVertically) {
    TypeParam* screen = this->template open<TypeParam>(TypeParam::scene());
    ASSERT_NE(screen, nullptr);
    engine::ScrollView* list = Parts<TypeParam>::list(screen);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->direction(), engine::ScrollDirection::Vertical);
    const engine::Vec2 top = list->contentOffset();
    // The container's top edge on the view's top edge.
    EXPECT_NEAR(top.y + list->container()->contentSize().height, list->viewSize().height, 0.01f);
    // The view ends at the header's lower edge.
    EXPECT_LT(list->viewSize().height, static_cast<float>(ScreenPoints::height));

    this->dragView(list, 120.f, 0.f);
    this->seconds(1.f);
    EXPECT_FLOAT_EQ(list->contentOffset().x, 0.f);

    // Lifting the finger mid-drag: whatever the list's length it ends inside its allowed range.
    this->dragView(list, 0.f, 60.f);
    this->seconds(1.f);
    EXPECT_FLOAT_EQ(list->contentOffset().x, 0.f);
    // A list shorter than the view has one place: lined up with the view's top.
    const float lowest = list->minContainerOffset().y;
    const float highest = std::max(lowest, list->maxContainerOffset().y);
    EXPECT_GE(list->contentOffset().y, lowest - 0.01f);
    EXPECT_LE(list->contentOffset().y, highest + 0.01f);
}

}  // namespace
