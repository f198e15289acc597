// The real menu at the bottom of the stack: each information screen opens from the menu's button and
// comes back to the menu in the state it left it, with the menu's input on again.
#include "game/screens/AboutScene.h"
#include "game/screens/AchiScene.h"
#include "game/screens/DriverScene.h"
#include "game/screens/ShopScene.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace menutest {
namespace {

class MenuRoundTripTest : public MenuTest {
protected:
    // The layer of the screen on show once the entry fade is over.
    template <class Screen>
    Screen* screenOnShow() {
        seconds(1.1f);
        engine::Scene* running = director.runningScene();
        if (!running || running->children().empty()) return nullptr;
        return dynamic_cast<Screen*>(running->children().front());
    }
    void expectMenuBackIn(int state) {
        seconds(1.1f);
        EXPECT_EQ(director.runningScene(), menu->parent());
        EXPECT_EQ(director.sceneStackSize(), 1u);
        EXPECT_EQ(probe(menu).getState(), state);
        EXPECT_TRUE(menu->isTouchEnabled());
        EXPECT_TRUE(menu->isBackKeyEnabled());
    }
};

TEST_F(MenuRoundTripTest, CreditsFromTheTitleAndTheOtherScreensFromTheGarageComeBackToTheSameState) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);

    m->infoCallback(nullptr);
    AboutScene* credits = screenOnShow<AboutScene>();
    ASSERT_NE(credits, nullptr);
    engine::InputDispatcher::shared().backKey();
    expectMenuBackIn(MenuScene::kTitle);

    m->playCallback(nullptr);
    seconds(0.6f);
    ASSERT_EQ(probe(m).getState(), MenuScene::kVehicleSelection);
    m->nextCallback(nullptr);
    seconds(1.f);
    const std::string vehicle = probe(m).getNameLabel()->string();

    m->achiCallback(nullptr);
    AchiScene* achievements = screenOnShow<AchiScene>();
    ASSERT_NE(achievements, nullptr);
    achievements->backCallback(nullptr);
    expectMenuBackIn(MenuScene::kVehicleSelection);
    EXPECT_EQ(probe(m).getNameLabel()->string(), vehicle);

    m->driverCallback(nullptr);
    DriverScene* driver = screenOnShow<DriverScene>();
    ASSERT_NE(driver, nullptr);
    engine::InputDispatcher::shared().backKey();
    expectMenuBackIn(MenuScene::kVehicleSelection);

    m->shopCallback(nullptr);
    ShopScene* shop = screenOnShow<ShopScene>();
    ASSERT_NE(shop, nullptr);
    engine::InputDispatcher::shared().backKey();
    expectMenuBackIn(MenuScene::kVehicleSelection);
    EXPECT_EQ(probe(m).getNameLabel()->string(), vehicle);
}

}  // namespace
}  // namespace menutest
