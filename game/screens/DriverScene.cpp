/*
 * Takes a snapshot of the player's totals and shows it as a striped, scrolling table. init lays
 * out the header and picture, copies the totals into members, then builds one row per statistic.
 * statisticValue turns those members into text both for the rows and for generateShareText, so the
 * shared figures match the ones on screen. The share button opens a pop-up whose accept action
 * either shares at once or logs in first.
 */
#include "game/screens/DriverScene.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "game/app/PlatformServices.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/PopUp.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"

using screen_layout::fitTitle;
using screen_layout::frameWidth;
using screen_layout::kFont;
using screen_layout::toFloat;

namespace {

constexpr int kPopUpZ = 5;
constexpr engine::Color4B kBackground{36, 36, 36, 255};
constexpr engine::Color4B kBand{50, 50, 50, 255};
constexpr engine::Color4B kDarkRow{18, 18, 18, 255};
constexpr engine::Color4B kLightRow{36, 36, 36, 255};
constexpr int kVehicleCount = 8;
constexpr int kLevelCount = 4;

// The position is the statistic's number, and the cases in statisticValue use the same numbering.
// Moving a key without moving its case would show a value under the wrong caption.
constexpr const char* kStatisticKeys[DriverScene::kStatisticCount] = {
    "total_achievements", "total_coins",    "total_dist",  "total_play_time",
    "total_fly_time",     "total_upgrades", "total_stars", "total_vehicles",
};

}  // namespace

engine::Scene* DriverScene::scene() { return engine::Scene::createWith(DriverScene::create()); }

DriverScene* DriverScene::create() { return engine::create<DriverScene>(); }

std::string DriverScene::timeToString(uint32_t ms) { return timeToString(ms, TimeUnits{}); }

// Each unit is cut down to whole numbers and reduced by the next larger one. 93784000 ms is 26
// hours, 3 minutes and 4 seconds, and comes out as 2hr 3min 4sec with the default words, since the
// day is dropped.
std::string DriverScene::timeToString(uint32_t ms, const TimeUnits& units) {
    const uint32_t hours = (ms / 3600000u) % 24u;
    const uint32_t minutes = (ms / 60000u) % 60u;
    const uint32_t seconds = (ms / 1000u) % 60u;
    return std::to_string(hours) + units.hours + " " + std::to_string(minutes) + units.minutes + " " +
           std::to_string(seconds) + units.seconds;
}

const char* DriverScene::statisticKey(int index) {
    return index >= 0 && index < kStatisticCount ? kStatisticKeys[index] : "";
}

// Before init has set langManager_, the default words of TimeUnits are used.
DriverScene::TimeUnits DriverScene::timeUnits() const {
    if (!langManager_) return {};
    return {langManager_->getPhrase("time_hours"), langManager_->getPhrase("time_minutes"),
            langManager_->getPhrase("time_seconds")};
}

// Reads only the members that init filled, so before init the numbers are all zero. An index
// outside the table gives an empty string.
std::string DriverScene::statisticValue(int index) const {
    switch (index) {
        case 0: return std::to_string(achievements_);
        case 1: return std::to_string(coins_);
        case 2: return std::to_string(distance_) + "m";
        case 3: return timeToString(playTime_, timeUnits());
        // Whole seconds in the store; the product wraps in 32 bits as the shown time does.
        case 4: return timeToString(airTime_ * 1000u, timeUnits());
        case 5: return std::to_string(upgrades_);
        case 6: return std::to_string(stars_);
        case 7: return std::to_string(vehicles_);
        default: return {};
    }
}

bool DriverScene::init() {
    if (!initWithColor(kBackground)) return false;
    langManager_ = LangManager::getSharedLangManager();
    gameManager_ = GameManager::getSharedGameManager();

    const double W = ScreenPoints::width;
    const double H = ScreenPoints::height;

    engine::Label* title = engine::Label::create(langManager_->getPhrase("driver_profile"), kFont, 0.f,
                                                 engine::TextAlignment::Center);
    if (!title) return false;
    // The title is centred between the two buttons, so the wider one decides the room kept free on
    // both sides.
    const double buttonWidth = std::max(frameWidth("menu_back_up.png"), frameWidth("share_btn.png"));
    fitTitle(title, W - 2.0 * (buttonWidth + 0.02 * W));
    const double titleHeight = title->contentSize().height * title->scale();
    title->setPosition(ScreenPoints::center.x, toFloat(ScreenPoints::tm.y - titleHeight * 0.5 - 0.02 * H));
    addChild(title, 1);

    headerHeight_ = toFloat(titleHeight + 0.04 * H);
    engine::ColorLayer* titleBar = engine::ColorLayer::create(kBand, toFloat(W), headerHeight_);
    titleBar->setPosition(ScreenPoints::tl.x, toFloat(ScreenPoints::tl.y - titleHeight - 0.04 * H));
    addChild(titleBar, 0);

    // Starts at the screen's left edge, so without the picture the panel moves over and takes up
    // its space.
    double pictureRight = ScreenPoints::lm.x;
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("driver.png")) {
        const double halfWidth = picture->contentSize().width * 0.5 * picture->scale();
        picture->setPosition(toFloat(ScreenPoints::lm.x + halfWidth + 0.02 * W), toFloat((H - headerHeight_) * 0.5));
        addChild(picture, 0);
        pictureRight = picture->position().x + halfWidth;
    }

    // This count, the stars and the vehicles are added onto members that start at zero, so init
    // must run only once per screen.
    for (const auto& [key, done] : gameManager_->getAllAchievementsStatus())
        if (done) ++achievements_;
    coins_ = gameManager_->a_getOverallCoins();
    distance_ = gameManager_->a_getOverallDistance();
    // Keeps the low 32 bits, enough for about 49.7 days in milliseconds; a longer play time starts
    // again from zero.
    playTime_ = static_cast<uint32_t>(gameManager_->a_getOverallPlayTime() & 0xffffffffu);
    airTime_ = gameManager_->a_getOverallFlyTime();
    upgrades_ = gameManager_->a_getOverallUpgrades();
    for (int level = 0; level < kLevelCount; ++level) stars_ += gameManager_->getNumberOfCollectedStars(level);
    // Vehicle 0 counts without asking whether it is unlocked, so the total runs from 1 to 8.
    for (int vehicle = 0; vehicle < kVehicleCount; ++vehicle)
        if (vehicle == 0 || gameManager_->isVehicleUnlocked(vehicle)) ++vehicles_;

    // Cut to whole points. With W = 480 and the picture ending at 150, 480 - 159.6 = 320.4 becomes
    // 320.
    const int panelWidth = static_cast<int>(W - (pictureRight + 0.02 * W));
    engine::Layer* container = engine::Layer::create();
    container->setContentSize({static_cast<float>(panelWidth), 0.f});
    // Runs from the last statistic to the first because each row is stacked on top of the height
    // so far; statistic 0 ends up at the top.
    for (int i = kStatisticCount - 1; i >= 0; --i) {
        const std::string text = std::string(langManager_->getPhrase(kStatisticKeys[i])) + ":\n" + statisticValue(i);
        // The wrap width is in the label's own units, before the half scale. In a 320-point panel
        // the text wraps at 316 and is drawn at most about 158 points wide.
        engine::Label* label = engine::Label::create(text, kFont, static_cast<float>(panelWidth - 4),
                                                     engine::TextAlignment::Center);
        if (!label) continue;
        label->setScale(0.5f);
        const double rowHeight = label->contentSize().height * 0.5 + 0.02 * H;
        // The stripe follows the statistic's number, so it needs no second pass: statistic 0, the
        // top row, is dark.
        engine::ColorLayer* row = engine::ColorLayer::create(i % 2 == 0 ? kDarkRow : kLightRow,
                                                             static_cast<float>(panelWidth), toFloat(rowHeight));
        label->setPosition(static_cast<float>(panelWidth / 2), toFloat(rowHeight * 0.5));
        row->addChild(label);
        const double containerHeight = container->contentSize().height + rowHeight;
        container->setContentSize({static_cast<float>(panelWidth), toFloat(containerHeight)});
        row->setPosition(0.f, toFloat(containerHeight - rowHeight));
        container->addChild(row);
    }

    const float viewHeight = static_cast<float>(static_cast<int>(H - headerHeight_));
    list_ = engine::ScrollView::create({static_cast<float>(panelWidth), viewHeight}, container);
    list_->setDirection(engine::ScrollDirection::Vertical);
    list_->setBounceable(true);
    list_->setPosition(toFloat(pictureRight + 0.02 * W), 0.f);
    // Opens at the top row: a 500-point table in a 270-point view is moved by -230, which brings
    // the two top edges together.
    list_->setContentOffset({0.f, viewHeight - container->contentSize().height}, false);
    addChild(list_, 1);

    // The edge lines belong to the screen, not to the container, so they stay put while the rows
    // scroll beneath them.
    engine::ColorLayer* leftEdge = engine::ColorLayer::create(kBand, 2.f, viewHeight);
    leftEdge->setPosition(list_->position());
    addChild(leftEdge, 2);
    engine::ColorLayer* rightEdge = engine::ColorLayer::create(kBand, 2.f, viewHeight);
    rightEdge->setPosition(list_->position().x + static_cast<float>(panelWidth) - 2.f, list_->position().y);
    addChild(rightEdge, 2);

    shareItem_ = engine::MenuItemSprite::createWithSpriteFrameNames(
        "share_btn.png", {}, {}, [this](engine::MenuItem* item) { shareCallback(item); });
    backItem_ = engine::MenuItemSprite::createWithSpriteFrameNames(
        "menu_back_up.png", "menu_back_down.png", {}, [this](engine::MenuItem* item) { backCallback(item); });
    // Both buttons must exist before they are positioned and put in the menu; without either one
    // the screen is not created.
    if (!shareItem_ || !backItem_) return false;
    shareItem_->setPosition(toFloat(ScreenPoints::tr.x - shareItem_->contentSize().width * 0.5 - 0.01 * W),
                            title->position().y);
    backItem_->setPosition(toFloat(ScreenPoints::tl.x + backItem_->contentSize().width * 0.5 + 0.01 * W),
                           title->position().y);
    menu_ = engine::Menu::create({shareItem_, backItem_});
    menu_->setPosition(0.f, 0.f);
    addChild(menu_, 1);
    return true;
}

// Writes one line per statistic in table order, between the opening phrase and the closing
// challenge. Needs init to have run, since langManager_ is used without a check.
std::string DriverScene::generateShareText() const {
    std::string text = std::string(langManager_->getPhrase("share_profile")) + "\n\n";
    for (int i = 0; i < kStatisticCount; ++i)
        text += std::string(langManager_->getPhrase(kStatisticKeys[i])) + ": " + statisticValue(i) + "\n";
    text += "\n";
    text += langManager_->getPhrase("beat_me");
    return text;
}

// The login state is read once per press and picks both the question and the accept action, so the
// two agree. The pop-up joins the screen before it is shown, at a depth above everything init
// adds, and is handed this screen's menu. If it cannot be created, the press does nothing.
void DriverScene::shareCallback(engine::MenuItem*) {
    PopUp* popUp = PopUp::create();
    if (!popUp) return;
    addChild(popUp, kPopUpZ);
    const bool loggedIn = gameManager_->getIsLoggedIn();
    engine::CallFunc* accept = loggedIn ? engine::CallFunc::create(this, [this] { shareSelector(); })
                                        : engine::CallFunc::create(this, [this] { loginShareSelector(); });
    popUp->show(langManager_->getPhrase(loggedIn ? "fb_share_profile" : "fb_login_share_profile"), {menu_}, accept);
}

// The text is put together only when the player accepts, from the totals read in init.
void DriverScene::shareSelector() { PlatformServices::share(generateShareText()); }

void DriverScene::loginShareSelector() { PlatformServices::loginAndShare(generateShareText()); }
