// The pop-up dialog: its box and buttons for one or two buttons, the caller's menus and input while it is
// open, the back key, and the accept action running on the caller only after the dialog has gone.
#include "game/overlays/PopUp.h"

#include "engine/core/InstantActions.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "tests/game/overlays/OverlayFixture.h"

namespace overlaytest {
namespace {

class PopUpTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        caller = runLayer();
        // Touch and back key both start enabled; otherwise their return after the dialog closes
        // could not be told from never having been on.
        caller->setTouchEnabled(true);
        caller->setBackKeyEnabled(true);
        callerMenu = engine::Menu::create();
        caller->addChild(callerMenu);
    }
    // The dialog must be a child of the caller before show is called, because show without a
    // parent displays nothing. A null result is reported and returned instead of asserted, as a
    // fatal assertion needs a void function; the tests assert on the pointer themselves.
    PopUp* open(const char* text, bool withAccept) {
        PopUp* popUp = PopUp::create();
        EXPECT_NE(popUp, nullptr);
        if (!popUp) return nullptr;
        caller->addChild(popUp, 5);
        // The caller's state is recorded inside the action, since a check made after the wait
        // could not tell whether the dialog left before or after the action ran.
        engine::CallFunc* accept = withAccept ? engine::CallFunc::create([this] {
            ++accepted;
            callerStateAtAccept = caller->isTouchEnabled() && caller->isBackKeyEnabled() && callerMenu->isEnabled() &&
                                  dialogs() == 0;
        })
                                              : nullptr;
        popUp->show(text, {callerMenu}, accept);
        return popUp;
    }
    // Counts the dialogs still attached to the caller; each comparison adds 0 or 1. Zero means
    // closed, without touching a pointer to a dialog that may already be destroyed.
    size_t dialogs() const {
        size_t n = 0;
        for (engine::Node* child : caller->children()) n += dynamic_cast<PopUp*>(child) != nullptr;
        return n;
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace({node->contentSize().width / 2, node->contentSize().height / 2});
    }

    engine::Layer* caller = nullptr;
    engine::Menu* callerMenu = nullptr;
    int accepted = 0;
    bool callerStateAtAccept = false;
};

TEST_F(PopUpTest, BoxAndButtonsForOneOrTwoButtons) {
    PopUp* two = open("?", true);
    ASSERT_NE(two, nullptr);
    seconds(0.2f);
    // Copied by value, as is the button height below, because both are compared with later dialogs
    // after this one has closed.
    const engine::Size twoBox = two->getBox()->contentSize();
    const float b = two->getCancelItem()->contentSize().height;
    ASSERT_NE(two->getAcceptItem(), nullptr);
    EXPECT_EQ(two->getButtonMenu()->childrenCount(), 2u);
    EXPECT_LT(centreOf(two->getAcceptItem()).x, centreOf(two->getCancelItem()).x) << "accept on the left";
    // The box position is its centre, so subtracting half the height gives the lower edge: the
    // buttons sit astride it.
    EXPECT_NEAR(centreOf(two->getCancelItem()).y, two->getBox()->position().y - twoBox.height / 2, 1e-3);
    EXPECT_NEAR(two->getBox()->position().x, ScreenPoints::center.x, 0.5f) << "slid in to the centre";
    // Button height stands for width here: with buttons 60 high the narrowest box would be 2 * 60
    // + 70 = 190 wide.
    EXPECT_FLOAT_EQ(twoBox.width, 2 * b + 70.f) << "a short text: two buttons wide";
    // Closed and waited out before the next dialog opens, so that two dialogs never hold the
    // caller's menu at once.
    two->cancelCallback(nullptr);
    seconds(0.2f);

    PopUp* one = open("?", false);
    ASSERT_NE(one, nullptr);
    seconds(0.2f);
    EXPECT_TRUE(one->isSingleButton());
    EXPECT_EQ(one->getButtonMenu()->childrenCount(), 1u);
    const engine::Size oneBox = one->getBox()->contentSize();
    // Without the row of buttons on its lower edge the box is half a button shorter.
    EXPECT_FLOAT_EQ(twoBox.height - oneBox.height, 0.5f * b);
    const engine::Vec2 corner{one->getBox()->position().x + oneBox.width / 2,
                              one->getBox()->position().y + oneBox.height / 2};
    EXPECT_NEAR(centreOf(one->getCancelItem()).x, corner.x, 1e-3) << "close button on the top-right corner";
    EXPECT_NEAR(centreOf(one->getCancelItem()).y, corner.y, 1e-3);
    one->cancelCallback(nullptr);
    seconds(0.2f);

    const std::string longText(60, 'W');
    PopUp* wide = open(longText.c_str(), true);
    ASSERT_NE(wide, nullptr);
    // The label counts at half its unscaled width plus a margin of 30, and this wins only when it
    // exceeds the two-button minimum. No wait is needed, as the size is fixed by show and not by
    // the slide.
    EXPECT_FLOAT_EQ(wide->getBox()->contentSize().width, wide->getLabel()->contentSize().width * 0.5f + 30.f);
    EXPECT_GT(wide->getBox()->contentSize().width, 2 * b + 70.f);
}

TEST_F(PopUpTest, AcceptRunsTheCallersActionOnceTheDialogHasGone) {
    PopUp* popUp = open("Buy it?", true);
    ASSERT_NE(popUp, nullptr);
    // The caller loses its menu, touch and back key within show, before the dialog has slid in, so
    // nothing behind it can be pressed meanwhile.
    EXPECT_FALSE(callerMenu->isEnabled());
    EXPECT_FALSE(caller->isTouchEnabled());
    EXPECT_FALSE(caller->isBackKeyEnabled());
    EXPECT_TRUE(playedEffect("sounds/splash.ogg"));
    seconds(0.2f);
    EXPECT_TRUE(popUp->isFullyVisible());
    tap(centreOf(popUp->getAcceptItem()));
    EXPECT_TRUE(playedEffect("sounds/click.ogg"));
    // The tap only starts the closing; the action has to follow within the next 0.2 s.
    EXPECT_EQ(accepted, 0) << "not while sliding out";
    seconds(0.2f);
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(callerStateAtAccept) << "after the dialog left and the caller was itself again";
    EXPECT_EQ(dialogs(), 0u);
}

TEST_F(PopUpTest, BackKeyOnlyOnceInAndClosesWithoutAccepting) {
    PopUp* popUp = open("Quit?", true);
    ASSERT_NE(popUp, nullptr);
    // Two frames are well short of the slide-in, so this first key press comes too early. Had it
    // been heard or kept for later, no dialog would be left after the wait.
    frames(2);
    engine::InputDispatcher::shared().backKey();
    seconds(0.2f);
    EXPECT_EQ(dialogs(), 1u) << "the back key waits for the slide-in";
    EXPECT_TRUE(popUp->isFullyVisible());
    engine::InputDispatcher::shared().backKey();
    seconds(0.2f);
    EXPECT_EQ(dialogs(), 0u);
    // This dialog does have an accept action, so zero means it was held back and not that there
    // was none.
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(callerMenu->isEnabled());
    EXPECT_TRUE(caller->isTouchEnabled());
    EXPECT_TRUE(caller->isBackKeyEnabled());
}

TEST_F(PopUpTest, WithoutParentOrMenusNothingIsShown) {
    PopUp* popUp = PopUp::create();
    ASSERT_NE(popUp, nullptr);
    caller->addChild(popUp, 5);
    // An empty list of menus makes show take the dialog off the caller, so the pointer is not used
    // after this call.
    popUp->show("Buy it?", {}, nullptr);
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_TRUE(caller->isTouchEnabled());

    // No parent keeps this dialog alive, so the reference held here must do so until the checks
    // are done.
    engine::RefPtr<PopUp> orphan(PopUp::create());
    orphan->show("Buy it?", {callerMenu}, nullptr);
    EXPECT_FALSE(orphan->isVisible());
    // A menu switched off here would stay off, as no dialog would be there to close and switch it
    // on again.
    EXPECT_TRUE(callerMenu->isEnabled());
    EXPECT_FALSE(playedEffect("sounds/splash.ogg"));
}

}  // namespace
}  // namespace overlaytest
