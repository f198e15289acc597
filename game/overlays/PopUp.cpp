/*
 * Slides a message box in from the left, waits for a button or the back key, and slides it out to
 * the right before handing control back. The box, text and buttons move as three separate nodes,
 * and a callback on the box's movement ends each slide. Accepting and cancelling share one closing
 * path and differ only in a flag read at its end. What show switches off in the caller is recorded
 * there and given back in hideSelector, so a close has to end in that method.
 */
#include "game/overlays/PopUp.h"

#include <algorithm>

#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/OverlayFrame.h"
#include "game/progress/GameManager.h"

using screen_layout::kFont;

namespace {

constexpr float kTextScale = 0.5f;

}  // namespace

PopUp* PopUp::create() { return engine::create<PopUp>(); }

bool PopUp::init() {
    if (!initWithColor({0, 0, 0, 150})) return false;
    // Created without a size because the box depends on the text, which only show receives.
    OverlayFrame frame = OverlayFrame::create({0.f, 0.f});
    if (!frame.box) return false;
    box_ = frame.box;
    borderTop_ = frame.top;
    borderBottom_ = frame.bottom;
    borderLeft_ = frame.left;
    borderRight_ = frame.right;
    // The wrap width applies before scaling: on an 800-point wide screen lines break at 600 points
    // and are drawn at most 300 wide.
    label_ = engine::Label::create("", kFont, 0.75f * static_cast<float>(ScreenPoints::width),
                                   engine::TextAlignment::Center);
    if (!label_) return false;
    label_->setScale(kTextScale);
    addChild(box_, 1);
    addChild(label_, 2);
    setVisible(false);
    return true;
}

// Half the screen plus half the box. With a screen of 800 and a box of 330 that is 565: the centre
// goes from -165 to 400 on opening, and the same step takes it to 965, just past the right edge,
// on closing.
float PopUp::slideDistance() const {
    return static_cast<float>(ScreenPoints::width / 2) + box_->contentSize().width * 0.5f;
}

void PopUp::show(const char* text, const std::vector<engine::Menu*>& menus, engine::FiniteTimeAction* acceptAction) {
    const bool anyMenu = std::any_of(menus.begin(), menus.end(), [](engine::Menu* m) { return m != nullptr; });
    // A dialog that was never opened removes itself, while one that already has its buttons
    // ignores the second call and stays as it is.
    if (!parent() || !anyMenu || buttonMenu_) {
        if (!buttonMenu_) removeFromParent();
        return;
    }
    GameManager* gm = GameManager::getSharedGameManager();
    gm->playSplash();

    // The reference held here keeps the action alive until the dialog has closed, long after the
    // caller's function has returned.
    acceptAction_ = acceptAction;
    singleButton_ = acceptAction == nullptr;

    auto* cancel = engine::MenuItemSprite::createWithSpriteFrameNames(
        "menu_cancel.png", "menu_cancel_clicked.png", {}, [this](engine::MenuItem* item) { cancelCallback(item); });
    auto* accept = engine::MenuItemSprite::createWithSpriteFrameNames(
        "menu_accept.png", "menu_accept_clicked.png", {}, [this](engine::MenuItem* item) { acceptCallback(item); });

    parentLayer_ = dynamic_cast<engine::Layer*>(parent());
    if (parentLayer_) {
        // Both settings must be read before they are overwritten below, or the caller would get
        // back the switched-off state.
        parentTouchWasEnabled_ = parentLayer_->isTouchEnabled();
        parentBackKeyWasEnabled_ = parentLayer_->isBackKeyEnabled();
        parentLayer_->setTouchEnabled(false);
        parentLayer_->setBackKeyEnabled(false);
    }
    for (engine::Menu* menu : menus) {
        if (!menu) continue;
        disabledMenus_.emplace_back(menu);
        menu->setEnabled(false);
    }

    label_->setString(text ? text : "");
    const engine::Size text2{label_->contentSize().width * kTextScale, label_->contentSize().height * kTextScale};
    const float b = cancel ? cancel->contentSize().height : 0.f;
    // The wider of the text and the button row decides the width. With text 300 by 40 and buttons
    // 60 high, the row needs 2 * 60 + 40 = 160, so the box is 330 wide; it is 120 high with two
    // buttons and 90 with one.
    const engine::Size boxSize{std::max(text2.width, 2.f * b + 40.f) + 30.f,
                               text2.height + 20.f + (singleButton_ ? 0.5f * b : b)};
    const engine::Vec2 boxCentre{ScreenPoints::lm.x - boxSize.width * 0.5f, ScreenPoints::lm.y};
    // A temporary frame around the stored layers reuses the border layout. The order must match
    // the members of OverlayFrame.
    OverlayFrame{box_, borderTop_, borderBottom_, borderLeft_, borderRight_}.resize(boxSize);
    box_->setPosition(boxCentre);
    label_->setPosition(singleButton_ ? boxCentre : engine::Vec2{boxCentre.x, boxCentre.y + 10.f});

    buttonMenu_ = engine::Menu::create();
    if (singleButton_) {
        if (cancel) {
            // The lone close button sits on the box's top right corner; a pair sits on the bottom
            // edge instead, a third of the width to either side.
            cancel->setPosition(boxCentre.x + boxSize.width * 0.5f, boxCentre.y + boxSize.height * 0.5f);
            buttonMenu_->addItem(cancel);
        }
    } else {
        const float y = boxCentre.y - boxSize.height * 0.5f;
        if (accept) {
            accept->setPosition(boxCentre.x - boxSize.width / 3.f, y);
            buttonMenu_->addItem(accept);
        }
        if (cancel) {
            cancel->setPosition(boxCentre.x + boxSize.width / 3.f, y);
            buttonMenu_->addItem(cancel);
        }
    }
    acceptItem_ = singleButton_ ? nullptr : accept;
    cancelItem_ = cancel;
    buttonMenu_->setPosition(0.f, 0.f);
    // The buttons take no taps while they move; the end of the opening slide enables them.
    buttonMenu_->setEnabled(false);
    addChild(buttonMenu_, 3);

    setVisible(true);
    slideBy(slideDistance(), true);
}

// Old movements are stopped first so that two slides never add up. Only the box carries the
// callback, so it runs once per slide.
void PopUp::slideBy(float dx, bool thenFullyVisible) {
    for (engine::Node* node : {static_cast<engine::Node*>(box_), static_cast<engine::Node*>(label_),
                               static_cast<engine::Node*>(buttonMenu_)})
        node->stopAllActions();
    engine::CallFunc* then = thenFullyVisible ? engine::CallFunc::create(this, [this] { setFullyVisibleSelector(); })
                                              : engine::CallFunc::create(this, [this] { hideSelector(); });
    box_->runAction(engine::Sequence::create({engine::MoveBy::create(kSlideSeconds, {dx, 0.f}), then}));
    label_->runAction(engine::MoveBy::create(kSlideSeconds, {dx, 0.f}));
    buttonMenu_->runAction(engine::MoveBy::create(kSlideSeconds, {dx, 0.f}));
}

void PopUp::setFullyVisibleSelector() {
    setBackKeyEnabled(true);
    buttonMenu_->setEnabled(true);
    fullyVisible_ = true;
}

void PopUp::acceptCallback(engine::Ref*) {
    GameManager::getSharedGameManager()->playClick();
    accepted_ = true;
    hideAndDestroy();
}

void PopUp::cancelCallback(engine::Ref*) {
    GameManager::getSharedGameManager()->playClick();
    hideAndDestroy();
}

void PopUp::keyBackClicked() { hideAndDestroy(); }

void PopUp::hideAndDestroy() {
    if (!buttonMenu_) return;
    GameManager::getSharedGameManager()->playSplash();
    slideBy(slideDistance(), false);
}

void PopUp::hideSelector() {
    engine::RefPtr<PopUp> self(this);  // removing the dialog may drop the last reference but this one
    setVisible(false);
    if (buttonMenu_) buttonMenu_->setEnabled(false);
    setBackKeyEnabled(false);
    // The menus come back enabled whatever state they were in when passed to show, so pass only
    // those that should be active afterwards.
    for (auto& menu : disabledMenus_) menu->setEnabled(true);
    disabledMenus_.clear();
    fullyVisible_ = false;
    // Taken before the removal, because parent() no longer leads to the caller after it.
    engine::RefPtr<engine::Node> caller(parent());
    if (parentLayer_) {
        parentLayer_->setBackKeyEnabled(parentBackKeyWasEnabled_);
        parentLayer_->setTouchEnabled(parentTouchWasEnabled_);
    }
    removeFromParent();
    // Runs last, so the accept action finds the caller's menus, touch and back key already
    // restored and may open another dialog.
    if (acceptAction_ && accepted_ && caller) caller->runAction(acceptAction_.get());
    acceptAction_.reset();
    parentLayer_ = nullptr;
}
