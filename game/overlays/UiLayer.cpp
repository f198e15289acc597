/*
 * Draws the counters, icons and pause button during a run and passes pausing and the end of the
 * run on to two child overlays. A counter update sets the text, places the label again for its new
 * width and then pulses it if it is idle. Some placements build on others: the bonus time follows
 * the time label, and the praise follows the air bonus. The coin and star totals taken at the
 * start are the base for later updates, so those two calls must come before the first update.
 */
#include "game/overlays/UiLayer.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/CompositeActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/EndGameLayer.h"
#include "game/overlays/PauseLayer.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"

using screen_layout::fractionOfHeight;
using screen_layout::fractionOfWidth;
using screen_layout::halfHeight;
using screen_layout::halfWidth;
using screen_layout::kFont;

using engine::Vec2;

namespace {

constexpr float kLabelLineWidth = 64.f;
constexpr float kCounterScale = 0.65f;
constexpr float kCounterPulseScale = 0.85f;
constexpr float kAirPulseScale = 1.2f;
constexpr int kHudBatchCapacity = 5;

// Takes twice halfSeconds in all. Both scales are absolute, so back must be the label's resting
// scale: 0.65 for the counters, 1 for the air labels.
void pulse(engine::Node* node, float to, float back, float halfSeconds) {
    node->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(halfSeconds, to), engine::ScaleTo::create(halfSeconds, back)}));
}

// A burst of updates shows one pulse: a label already moving keeps its pulse.
void pulseIfIdle(engine::Node* node, float to, float back, float halfSeconds) {
    if (node->numberOfRunningActions() == 0) pulse(node, to, back, halfSeconds);
}

// Lasts twice the given seconds and ends invisible. A call during a running fade does not extend
// it, so text changed meanwhile shows only for the rest of that fade.
void fadeInAndOutIfIdle(engine::Node* node, float seconds) {
    if (node->numberOfRunningActions() != 0) return;
    node->runAction(engine::Sequence::create({engine::FadeIn::create(seconds), engine::FadeOut::create(seconds)}));
}

// The parent check lets hideUI run more than once without harm to nodes already detached.
void removeIfAttached(engine::Node* node) {
    if (node && node->parent()) node->removeFromParent();
}

}  // namespace

UiLayer* UiLayer::create() { return engine::create<UiLayer>(); }

UiLayer::~UiLayer() = default;

// Returns null on failure without adding anything; init tests all the labels together afterwards.
engine::Label* UiLayer::makeLabel(const std::string& text, float scale) {
    engine::Label* label = engine::Label::create(text, kFont, kLabelLineWidth, engine::TextAlignment::Center);
    if (!label) return nullptr;
    label->setScale(scale);
    addChild(label, 1);
    return label;
}

bool UiLayer::init() {
    if (!Layer::init()) return false;
    gameManager_ = GameManager::getSharedGameManager();
    langManager_ = LangManager::getSharedLangManager();

    endGameLayer_ = EndGameLayer::create();
    hudBatch_ = engine::SpriteBatch::create("game_sheet.png", kHudBatchCapacity);
    pauseLayer_ = PauseLayer::create();
    // Tested before the first addChild, so no null child is added. The overlays then go to z-order
    // 3, above the labels at 1 and the icon batch at 0.
    if (!endGameLayer_ || !hudBatch_ || !pauseLayer_) return false;
    addChild(endGameLayer_, 3);
    addChild(hudBatch_, 0);
    addChild(pauseLayer_, 3);

    const float mx = fractionOfWidth(0.01);
    const float my = fractionOfHeight(0.01);
    const float W = static_cast<float>(ScreenPoints::width);
    const float H = static_cast<float>(ScreenPoints::height);

    auto* pauseItem = engine::MenuItemSprite::createWithSpriteFrameNames(
        "pause_btn.png", "pause_btn_clicked.png", {}, [this](engine::MenuItem* item) { pauseCallback(item); });
    if (!pauseItem) return false;
    pauseItem_ = pauseItem;
    // Half the item's size plus the margin keeps its outer edges just inside the screen's top
    // right corner.
    pauseItem_->setPosition(ScreenPoints::tr.x - halfWidth(pauseItem_) - mx,
                            ScreenPoints::tr.y - halfHeight(pauseItem_) - my);
    pauseMenu_ = engine::Menu::create({pauseItem_});
    pauseMenu_->setPosition(0.f, 0.f);
    addChild(pauseMenu_, 0);

    auto sprite = [](const char* frame) { return engine::Sprite::createWithSpriteFrameName(frame); };
    engine::Sprite* vignette = engine::Sprite::createWithSpriteFrameName("vignette.png");
    coinIcon_ = sprite("ostrel_coin.png");
    starIcon_ = sprite("star.png");
    clockIcon_ = sprite("clock.png");
    bigClock_ = sprite("clock_big.png");
    multiplierIcon_ = sprite("ostrel_coin.png");
    if (!vignette || !coinIcon_ || !starIcon_ || !clockIcon_ || !bigClock_ || !multiplierIcon_) return false;

    vignette->setPosition(ScreenPoints::center);
    // Stretched separately in each direction to cover the screen: a 400-point wide frame on an
    // 800-point wide screen gets a horizontal scale of 2.
    vignette->setScaleX(W / vignette->contentSize().width);
    vignette->setScaleY(H / vignette->contentSize().height);
    // The negative z-order puts the vignette behind the icons in the same batch.
    hudBatch_->addChild(vignette, -1);

    coinIcon_->setPosition(ScreenPoints::tl.x + halfWidth(coinIcon_.get()) + mx,
                           ScreenPoints::tl.y - halfHeight(coinIcon_.get()) - my);
    starIcon_->setPosition(coinIcon_->position().x, ScreenPoints::br.y + halfHeight(starIcon_.get()) + my);
    // Stacked below the coin icon, so the coin icon must have its position first.
    clockIcon_->setPosition(coinIcon_->position().x,
                            coinIcon_->position().y - halfHeight(coinIcon_.get()) - halfHeight(clockIcon_.get()) - my);
    bigClock_->setPosition(ScreenPoints::tm.x,
                           ScreenPoints::tm.y - halfHeight(bigClock_.get()) - fractionOfHeight(0.02));
    // Starts invisible; showRemindClock fades it in and out.
    bigClock_->setOpacity(0);
    multiplierIcon_->setPosition(ScreenPoints::br.x - halfWidth(multiplierIcon_.get()) - mx,
                                 ScreenPoints::br.y + halfHeight(multiplierIcon_.get()) + my);
    for (engine::Sprite* icon :
         {coinIcon_.get(), starIcon_.get(), clockIcon_.get(), bigClock_.get(), multiplierIcon_.get()})
        hudBatch_->addChild(icon);

    coinLabel_ = makeLabel("", kCounterScale);
    starLabel_ = makeLabel("", kCounterScale);
    timeLabel_ = makeLabel("0:40", kCounterScale);
    bonusTimeLabel_ = makeLabel("+30", 1.f);
    distLabel_ = makeLabel("0m", kCounterScale);
    multiplierLabel_ = makeLabel("1x", kCounterScale);
    centreLabel_ = makeLabel("", 1.f);
    airBonusLabel_ = makeLabel("", 1.f);
    airPraiseLabel_ = makeLabel("", 1.f);
    if (!coinLabel_ || !starLabel_ || !timeLabel_ || !bonusTimeLabel_ || !distLabel_ || !multiplierLabel_ ||
        !centreLabel_ || !airBonusLabel_ || !airPraiseLabel_)
        return false;

    placeRightOf(coinLabel_.get(), coinIcon_.get());
    placeRightOf(starLabel_.get(), starIcon_.get());
    placeRightOf(timeLabel_.get(), clockIcon_.get());
    // Reads the time label's position and width, so it has to follow that label's placement.
    placeBonusTimeLabel();
    bonusTimeLabel_->setOpacity(0);
    placeDistLabel();
    placeMultiplierLabel();
    centreLabel_->setPosition(ScreenPoints::center);
    centreLabel_->setOpacity(0);
    for (engine::Label* air : {airBonusLabel_.get(), airPraiseLabel_.get()}) {
        air->setRotation(12.f);
        air->setOpacity(0);
    }
    placeAirLabels();
    return true;
}

// --- placement rules: a counter's near edge stays beside its icon while the text grows.
// A counter is anchored at that edge, so its pulse grows away from the icon instead of over it; at rest
// it covers exactly the place its centre rule gives.

void UiLayer::placeRightOf(engine::Label* label, engine::Sprite* icon) {
    label->setAnchorPoint({0.f, 0.5f});
    // The label's left edge goes to the icon's right edge plus a small gap. With an icon centred
    // at 30, a half width of 20 and a gap of 8, that is x = 58 however long the text is.
    label->setPosition(icon->position().x + halfWidth(icon) + fractionOfWidth(0.01), icon->position().y);
}

void UiLayer::placeBonusTimeLabel() {
    // The time label is anchored at its left edge, so its full drawn width is added to reach its
    // right edge: from x = 58 with a half width of 30, that is 58 + 60 * 0.65 = 97. The bonus
    // label is centred, hence its own half width on top.
    bonusTimeLabel_->setPosition(timeLabel_->position().x + 2.f * halfWidth(timeLabel_.get()) * kCounterScale +
                                     halfWidth(bonusTimeLabel_.get()) + fractionOfWidth(0.03),
                                 timeLabel_->position().y);
}

void UiLayer::placeDistLabel() {
    distLabel_->setPosition(ScreenPoints::bm.x,
                            ScreenPoints::bm.y + halfHeight(distLabel_.get()) * kCounterScale + fractionOfHeight(0.01));
}

void UiLayer::placeMultiplierLabel() {
    // The right edge is fixed next to the icon, so longer text and the pulse grow to the left,
    // into the screen.
    multiplierLabel_->setAnchorPoint({1.f, 0.5f});
    multiplierLabel_->setPosition(
        multiplierIcon_->position().x - halfWidth(multiplierIcon_.get()) - fractionOfWidth(0.01) + 5.f,
        multiplierIcon_->position().y);
}

void UiLayer::placeAirLabels() {
    airBonusLabel_->setPosition(ScreenPoints::center.x + fractionOfWidth(0.15),
                                ScreenPoints::center.y + fractionOfHeight(0.15));
    // The praise hangs directly below the bonus text, so the bonus label must be placed first and
    // both strings set before either is measured.
    airPraiseLabel_->setPosition(
        airBonusLabel_->position().x,
        airBonusLabel_->position().y - halfHeight(airBonusLabel_.get()) - halfHeight(airPraiseLabel_.get()));
}

// --- start of the run

void UiLayer::initCoinsAtStart() {
    // Kept as the base for the run: with 250 coins here, a later update with 12 run coins shows
    // 262.
    startCoins_ = static_cast<long>(gameManager_->getCoins());
    coinLabel_->setString(std::to_string(startCoins_));
    placeRightOf(coinLabel_.get(), coinIcon_.get());
}

void UiLayer::initStarsAtStart() {
    startStars_ = gameManager_->getNumberOfCollectedStarsOnActiveLevel();
    starLabel_->setString(std::to_string(startStars_) + "/100");
    placeRightOf(starLabel_.get(), starIcon_.get());
}

void UiLayer::showInfo() {
    const float dx = fractionOfWidth(0.04);
    const float dy = fractionOfHeight(0.04);
    // One hint for each side of the screen, the right one mirrored. Each stays for five seconds
    // and then fades to zero within one; it remains in the batch, invisible.
    for (bool right : {false, true}) {
        engine::Sprite* hint = engine::Sprite::createWithSpriteFrameName("controls_info.png");
        if (!hint) return;
        hint->setFlipX(right);
        hint->setOpacity(150);
        const float x = right ? ScreenPoints::rm.x - halfWidth(hint) - dx : ScreenPoints::lm.x + halfWidth(hint) + dx;
        hint->setPosition(x, ScreenPoints::lm.y - dy);
        hudBatch_->addChild(hint);
        hint->runAction(engine::Sequence::create({engine::DelayTime::create(5.f), engine::FadeTo::create(1.f, 0)}));
    }
}

// --- counters

void UiLayer::updateCoinLabel(long runCoins) {
    coinLabel_->setString(std::to_string(startCoins_ + runCoins));
    placeRightOf(coinLabel_.get(), coinIcon_.get());
    // Placed before pulsing. The left anchor does not move while the scale changes, so the pulse
    // does not disturb the placement.
    pulseIfIdle(coinLabel_.get(), kCounterPulseScale, kCounterScale, 0.075f);
}

void UiLayer::updateStarLabel(int runStars) {
    starLabel_->setString(std::to_string(startStars_ + runStars) + "/100");
    placeRightOf(starLabel_.get(), starIcon_.get());
    pulseIfIdle(starLabel_.get(), kCounterPulseScale, kCounterScale, 0.075f);
}

// 75 gives "1:15" and 65 gives "1:05", the zero being added for a rest below ten. Negative input
// counts as 0 and gives "0:00". Minutes wrap at sixty, so 3600 also gives "0:00".
std::string UiLayer::formatTime(int seconds) {
    seconds = std::max(seconds, 0);
    const int minutes = (seconds / 60) % 60;
    const int rest = seconds % 60;
    return std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void UiLayer::updateTimeLabel(int seconds) {
    timeLabel_->setString(formatTime(seconds));
    placeRightOf(timeLabel_.get(), clockIcon_.get());
    pulseIfIdle(timeLabel_.get(), kCounterPulseScale, kCounterScale, 0.2f);
}

void UiLayer::showBonusTimeLabel(int seconds) {
    bonusTimeLabel_->setString("+" + std::to_string(seconds));
    // Placed on each showing, because the time label may have changed width since the last one.
    placeBonusTimeLabel();
    fadeInAndOutIfIdle(bonusTimeLabel_.get(), 1.f);
}

void UiLayer::showRemindClock() {
    // One reminder lasts 1.8 seconds and peaks at an opacity of 95 out of 255; calls made during
    // it are ignored rather than queued.
    if (bigClock_->numberOfRunningActions() != 0) return;
    bigClock_->runAction(engine::Sequence::create({engine::FadeTo::create(0.9f, 95), engine::FadeTo::create(0.9f, 0)}));
}

void UiLayer::updateDistLabel(long metres) {
    distLabel_->setString(std::to_string(metres) + "m");
    placeDistLabel();
}

void UiLayer::updateMultiplierLabel(int multiplier) {
    multiplierLabel_->setString(std::to_string(multiplier) + "x");
    placeMultiplierLabel();
    pulseIfIdle(multiplierLabel_.get(), kCounterPulseScale, kCounterScale, 0.5f);
    // The same value also flashes in the middle of the screen. If that flash is still running its
    // text changes at once, but its fade is not restarted.
    centreLabel_->setString("x" + std::to_string(multiplier));
    centreLabel_->setPosition(ScreenPoints::center);
    fadeInAndOutIfIdle(centreLabel_.get(), 1.f);
}

// Returns a phrase key, not text to show. The lower bound belongs to the higher grade: 99 is
// "good", 100 is "great", 300 is "super" and 500 is "awesome".
const char* UiLayer::praiseKey(long bonus) {
    if (bonus < 100) return "good";
    if (bonus < 300) return "great";
    if (bonus < 500) return "super";
    return "awesome";
}

void UiLayer::updateAirTimeLabel(long bonus) {
    airBonusLabel_->setString("+" + std::to_string(bonus));
    airPraiseLabel_->setString(langManager_->getPhrase(praiseKey(bonus)));
    // Comes after both strings are set, since the praise position depends on the heights of the
    // two labels.
    placeAirLabels();
    gameManager_->playCoinPick();
    for (engine::Label* air : {airBonusLabel_.get(), airPraiseLabel_.get()}) {
        // Each second of air earns its own pulse; the previous one gives way.
        air->stopAllActions();
        // The stopped action may have been a fade-out halfway through, so full opacity is set
        // again. The scale needs no reset, because the new pulse ends at 1.
        air->setOpacity(255);
        pulse(air, kAirPulseScale, 1.f, 0.075f);
    }
}

// Showing empties both labels and undoes leftover fades and pulses, so the old bonus does not
// reappear; updateAirTimeLabel fills them in. Hiding keeps the text and fades it out over half a
// second.
void UiLayer::setAirTimeLabelVisibility(bool visible) {
    for (engine::Label* air : {airBonusLabel_.get(), airPraiseLabel_.get()}) {
        if (visible) {
            air->setString("");
            air->stopAllActions();
            air->setScale(1.f);
            air->setOpacity(255);
        } else {
            air->runAction(engine::FadeOut::create(0.5f));
        }
    }
    if (visible) placeAirLabels();
}

// --- pause

void UiLayer::pauseCallback(engine::Ref*) {
    // Without a parent there is no level to freeze.
    if (!parent()) return;
    // Disabled until the pause overlay has finished closing and calls enableMenuItems, so a second
    // tap cannot open the overlay again meanwhile.
    pauseItem_->setEnabled(false);
    pauseLayer_->show(parent());
}

void UiLayer::hidePause() { pauseLayer_->hide(); }
// Follows the overlay's animations: still false while it opens and still true while it closes.
bool UiLayer::isGamePaused() const { return pauseLayer_->getIsPaused(); }
void UiLayer::enableMenuItems() { pauseItem_->setEnabled(true); }

// --- end of the run

void UiLayer::hideUI() {
    const std::initializer_list<engine::Node*> hud = {
        coinIcon_.get(),        starIcon_.get(),   clockIcon_.get(),     bigClock_.get(),
        multiplierIcon_.get(),  coinLabel_.get(),  starLabel_.get(),     timeLabel_.get(),
        bonusTimeLabel_.get(),  distLabel_.get(),  airBonusLabel_.get(), airPraiseLabel_.get(),
        multiplierLabel_.get(), centreLabel_.get()};
    // The counters and icons are detached, not just made invisible, so the run's display does not
    // come back by itself.
    for (engine::Node* node : hud) removeIfAttached(node);
    pauseItem_->setVisible(false);
    // Disabled as well as hidden, so the run cannot be paused under the summary.
    pauseItem_->setEnabled(false);
}

void UiLayer::showEndGame(long distance, unsigned long coins, int stars, int achievements, bool recordBeaten,
                          bool timeUp, unsigned long mapLength) {
    // The display is cleared first, so the summary slides in over the bare level.
    hideUI();
    endGameLayer_->show(distance, coins, stars, achievements, recordBeaten, timeUp, mapLength);
}
