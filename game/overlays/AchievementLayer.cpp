#include "game/overlays/AchievementLayer.h"

#include <algorithm>

#include "engine/core/ColorLayer.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/OverlayFrame.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"

using screen_layout::kFont;

namespace {

constexpr const char* kTabFrame = "achi_tab_selected.png";
// The jump bonus label stands a little right of and above the screen's centre, under the toast. The toast's
// line is as wide as keeps the box clear of the counters in the top-left corner (six-digit coins included)
// and of the pause button in the top-right one, and wide enough that every phrase of the catalogue, in any
// language, takes at most two lines; the box stands a little right of the middle, where the top edge is
// free. With the reward below the phrase that is three lines, and the box's margin above and below them is
// kept small so that it ends above the bonus label.
constexpr float kBoxScreenShare = 0.58f;
constexpr float kBoxShiftRight = 0.05f;
constexpr float kBoxMarginY = 12.f;
constexpr float kTextScale = 0.5f;
constexpr float kPadding = 10.f;

}  // namespace

AchievementLayer* AchievementLayer::create() { return engine::create<AchievementLayer>(); }

const char* AchievementLayer::categoryIconName(int category) {
    static constexpr const char* kIcons[] = {"travel_a.png",    "flyer_a.png",       "mech_a.png",
                                             "collector_a.png", "millionaire_a.png", "fanatic_a.png"};
    if (category < 1 || category > 6) return nullptr;
    return kIcons[category - 1];
}

bool AchievementLayer::init() {
    if (!Layer::init()) return false;
    tab_ = engine::Sprite::createWithSpriteFrameName(kTabFrame);
    if (!tab_) return false;
    OverlayFrame frame = OverlayFrame::create(tab_->contentSize());
    if (!frame.box) return false;
    box_ = frame.box;
    borderTop_ = frame.top;
    borderBottom_ = frame.bottom;
    borderLeft_ = frame.left;
    borderRight_ = frame.right;

    // No sprite can be frameless: the icon borrows the tab's frame and stays hidden until a toast names
    // its category.
    icon_ = engine::Sprite::createWithSpriteFrameName(kTabFrame);
    if (!icon_) return false;
    icon_->setVisible(false);
    // Where a toast would start, wholly above the screen: placed at the layer's origin, the tab would
    // show in the top-left corner while no toast is on.
    box_->setPosition(ScreenPoints::bm.x, ScreenPoints::bm.y + box_->contentSize().height * 0.5f + 10.f);
    icon_->setPosition(box_->position());
    tab_->setPosition(box_->position());
    addChild(box_, 1);
    addChild(tab_, 2);
    addChild(icon_, 3);

    // Rests one screen height up, so that a toast starts just above the top edge.
    setPosition(0.f, static_cast<float>(ScreenPoints::height));
    schedule("consumeAchievements", [this](float dt) { consumeAchievements(dt); });
    return true;
}

void AchievementLayer::addNewKey(const std::string& key) { queue_.push_back(key); }

void AchievementLayer::consumeAchievements(float) {
    if (queue_.empty()) return;
    const std::string key = queue_.front();
    if (showAchievement(key)) queue_.pop_front();
}

bool AchievementLayer::showAchievement(const std::string& key) {
    if (numberOfRunningActions() != 0) return false;
    GameManager* gm = GameManager::getSharedGameManager();
    gm->playAchievement();

    const char* iconName = categoryIconName(gm->getAchievementCategory(key));
    icon_->setVisible(iconName && icon_->setSpriteFrame(iconName));

    const std::string text = std::string(LangManager::getSharedLangManager()->getPhrase(key)) + "\n+" +
                             std::to_string(gm->getAchievementCoins(key));
    removeChildByTag(kLabelTag);
    const float lineWidth = (ScreenPoints::width * kBoxScreenShare - tab_->contentSize().width - 30.f) / kTextScale;
    engine::Label* label = engine::Label::create(text, kFont, lineWidth, engine::TextAlignment::Center);
    if (!label) return true;  // no font: the key is spent rather than retried every frame
    label->setTag(kLabelTag);
    label->setScale(kTextScale);
    addChild(label, 3);

    const engine::Size labelSize{label->contentSize().width, label->contentSize().height};
    const engine::Size tabSize = tab_->contentSize();
    const engine::Size boxSize{labelSize.width * kTextScale + tabSize.width + 30.f,
                               std::max(labelSize.height * kTextScale, tabSize.height) + kBoxMarginY};
    const engine::Vec2 boxCentre{ScreenPoints::bm.x + kBoxShiftRight * ScreenPoints::width,
                                 ScreenPoints::bm.y + boxSize.height * 0.5f + 10.f};
    box_->setPosition(boxCentre);
    tab_->setPosition(boxCentre.x - boxSize.width * 0.5f + tabSize.width * 0.5f + kPadding, boxCentre.y);
    icon_->setPosition(tab_->position());
    // A hidden icon keeps the tab's frame, so the text still clears the tab.
    const float iconWidth = icon_->isVisible() ? icon_->contentSize().width : tabSize.width;
    label->setPosition(icon_->position().x + iconWidth * 0.5f + labelSize.width * 0.5f * kTextScale + kPadding,
                       boxCentre.y);
    label->setScale(kTextScale);
    OverlayFrame{box_, borderTop_, borderBottom_, borderLeft_, borderRight_}.resize(boxSize);

    const float travel = boxSize.height * box_->scaleY() + 20.f;
    runAction(engine::Sequence::create({engine::MoveBy::create(kSlideSeconds, {0.f, -travel}),
                                        engine::DelayTime::create(kStaySeconds),
                                        engine::MoveBy::create(kSlideSeconds, {0.f, travel})}));
    return true;
}
