// The screen elements of the menu, laid out from the screen anchor points and each other's sizes.
#include <algorithm>
#include <string>

#include "engine/core/ColorLayer.h"
#include "engine/core/Math.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/screens/GarageTables.h"
#include "game/screens/MenuScene.h"

using screen_layout::kFont;
using screen_layout::toFloat;

namespace {

double W() { return ScreenPoints::width; }
// Our font breaks a line inside a word that does not fit, so the labels holding one word or number get a
// line as wide as the screen instead of 128 points.
const double kWideLine = 480.0;
// Upper limit for the header's scale, and the value headerScale falls back to; a title that lacks
// room is drawn smaller.
constexpr float kHeaderScale = 0.65f;
double H() { return ScreenPoints::height; }
// Ignores the node's scale, so it is right for nodes drawn at scale 1. Scaled labels and icons
// need scaledHalfW or scaledHalfH, or the gaps come out too wide.
float halfW(const engine::Node* n) { return n->contentSize().width / 2.f; }
float halfH(const engine::Node* n) { return n->contentSize().height / 2.f; }
// Half the drawn width or height: the content size times the node's scale.
double scaledHalfW(const engine::Node* n) { return double(n->contentSize().width) * n->scaleX() / 2.0; }
double scaledHalfH(const engine::Node* n) { return double(n->contentSize().height) * n->scaleY() / 2.0; }

// Returns null if the label can't be created. The build methods gather their elements first and
// test them together, so nothing is tested at the call.
engine::Label* makeLabel(const std::string& text, double lineWidth, float scale, uint8_t opacity) {
    engine::Label* label = engine::Label::create(text, kFont, toFloat(lineWidth), engine::TextAlignment::Center);
    if (!label) return nullptr;
    label->setScale(scale);
    label->setOpacity(opacity);
    return label;
}

// Passes on a null for a missing frame, like makeLabel, and leaves the test to the caller.
engine::Sprite* frameSprite(const std::string& frame, float scale = 1.f, uint8_t opacity = 255) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setScale(scale);
    sprite->setOpacity(opacity);
    return sprite;
}

// Next to `neighbour` on the left (dir -1) or right (+1): its centre, its half width, the item's half
// width and a 1 % margin apart.
float besideX(const engine::Node* neighbour, const engine::Node* item, int dir) {
    // With a 480-point screen, a neighbour 40 wide at x 450 and an item 60 wide to its left, the
    // result is 450 - (20 + 30 + 4.8) = 395.2. The neighbour must already have its position, and
    // both must be at scale 1.
    return toFloat(neighbour->position().x + dir * (halfW(neighbour) + halfW(item) + 0.01 * W()));
}

}  // namespace

// Stops at the first part that fails. finishHud has to come last, as it uses the three menus made
// by the builders before it.
bool MenuScene::initHud() {
    return buildTitleElements() && buildTopBar() && buildSelectionElements() && buildUpgradeElements() && finishHud();
}

bool MenuScene::finishHud() {
    // The builders leave the menus transparent and disabled; here they are made invisible as well,
    // so showing one takes visibility, opacity and enabling together.
    mainMenu_->setVisible(false);
    selectionMenu_->setVisible(false);
    upgradeMenu_->setVisible(false);
    return true;
}

// Builds the title screen in three stages: create everything, give up if anything is missing, then
// place and add. Placement runs from fixed corners outwards, each item reading its neighbour's
// position.
bool MenuScene::buildTitleElements() {
    using engine::MenuItemSprite;
    auto item = [this](const char* up, const char* down, void (MenuScene::*handler)(engine::Ref*)) {
        // The handler is a member function pointer, so the lambda keeps the scene with it to make
        // the call. The captured pointer doesn't own the scene, so an item must not be triggered
        // after the scene is gone.
        return MenuItemSprite::createWithSpriteFrameNames(
            up, down ? down : "", "", [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); });
    };
    playButton_ = item("menu_play_big_up.png", "menu_play_big_down.png", &MenuScene::playCallback);
    MenuItemSprite* credits = item("menu_info_up.png", "menu_info_down.png", &MenuScene::infoCallback);
    MenuItemSprite* games = item("menu_ostrel_up.png", "menu_ostrel_down.png", &MenuScene::ostrelCallback);
    MenuItemSprite* rank = item("menu_score_up.png", "menu_score_down.png", &MenuScene::rankCallback);
    MenuItemSprite* firstSocial = item("fb.png", nullptr, &MenuScene::fbCallback);
    secondSocialButton_ = item("tt.png", nullptr, &MenuScene::ttCallback);
    loginSprite_ = frameSprite("login_btn.png");
    // A button can't be made without its image, so a missing sprite gives a null button, and the
    // common test below catches both. The flag is handled the same way.
    loginButton_ = loginSprite_ ? MenuItemSprite::create(loginSprite_, nullptr,
                                                         [this](engine::MenuItem* s) { fbLogCallback(s); })
                                : nullptr;
    flagSprite_ = frameSprite(phrases_->getFlagName());
    MenuItemSprite* flag = flagSprite_ ? MenuItemSprite::create(flagSprite_, nullptr,
                                                                [this](engine::MenuItem* s) { flagCallback(s); })
                                       : nullptr;
    // Starts fully transparent, as does the label beside it, so both have to be faded in to be
    // seen.
    pointerArrow_ = frameSprite("menu_arrow.png", 1.f, 0);
    followLabel_ = makeLabel(phrases_->getPhrase("follow"), 128, 0.5f, 0);
    titleSprite_ = engine::Sprite::create("title.png");
    // Everything below uses these pointers freely, so the test must stay ahead of the first
    // placement.
    if (!playButton_ || !credits || !games || !rank || !firstSocial || !secondSocialButton_ || !loginButton_ || !flag ||
        !pointerArrow_ || !followLabel_ || !titleSprite_) {
        return false;
    }
    const auto& tm = ScreenPoints::tm;
    const auto& br = ScreenPoints::br;
    const auto& bl = ScreenPoints::bl;
    const auto& tl = ScreenPoints::tl;
    // Measured from the top edge: with a 320-point screen and a button 100 high, the centre is at
    // 320 - 50 - 32 = 238, a tenth of the height below the edge.
    playButton_->setPosition(tm.x, toFloat(tm.y - halfH(playButton_) - 0.1 * H()));
    credits->setPosition(toFloat(br.x - halfW(credits) - 0.01 * W()), toFloat(br.y + halfH(credits) + 0.01 * H()));
    // The row grows leftwards from the bottom right corner. The order of these lines matters:
    // games is placed from credits and rank from games.
    games->setPosition(besideX(credits, games, -1), credits->position().y);
    rank->setPosition(besideX(games, rank, -1), credits->position().y);
    firstSocial->setPosition(toFloat(bl.x + halfW(firstSocial) + 0.01 * W()),
                             toFloat(bl.y + halfH(firstSocial) + 0.02 * H()));
    secondSocialButton_->setPosition(besideX(firstSocial, secondSocialButton_, 1), firstSocial->position().y);
    loginButton_->setPosition(toFloat(tl.x + halfW(loginButton_) + 0.01 * W()),
                              toFloat(tl.y - halfH(loginButton_) - 0.01 * H()));

    pointerArrow_->setPosition(besideX(secondSocialButton_, pointerArrow_, 1), secondSocialButton_->position().y);
    addChild(pointerArrow_, 2);
    // The label is drawn at half size, so besideX would leave too large a gap; its scaled half
    // width is used instead.
    followLabel_->setPosition(
        toFloat(pointerArrow_->position().x + halfW(pointerArrow_) + scaledHalfW(followLabel_) + 0.01 * W()),
        pointerArrow_->position().y);
    addChild(followLabel_, 2);

    flag->setPosition(toFloat(ScreenPoints::tr.x - halfW(flag) - 0.01 * W()), loginButton_->position().y);
    mainMenu_ = engine::Menu::create(
        {playButton_, credits, games, rank, firstSocial, secondSocialButton_, loginButton_, flag});
    // With the menu at the origin, item positions are screen coordinates, which the elements
    // outside the menu rely on when they are placed from a button.
    mainMenu_->setPosition(0.f, 0.f);
    mainMenu_->setEnabled(false);
    mainMenu_->setOpacity(0);
    addChild(mainMenu_, 2);

    // Lifting the centre by half the drawn height puts the title's lower edge on the middle of the
    // screen.
    titleSprite_->setPosition(ScreenPoints::center.x, toFloat(ScreenPoints::center.y + scaledHalfH(titleSprite_)));
    addChild(titleSprite_, 2);
    return true;
}

bool MenuScene::buildTopBar() {
    // The colour's alpha is 0, so the bar begins invisible while already holding its size and
    // place for the elements laid out from it.
    topBar_ = engine::ColorLayer::create({100, 100, 100, 0}, toFloat(W()), kTopBarHeight);
    headerLabel_ = makeLabel(phrases_->getPhrase("select_vehicle"), kWideLine, kHeaderScale, 0);
    if (!topBar_ || !headerLabel_) return false;
    // A colour layer is placed by its lower left corner, so the full bar height is taken off to
    // make its top edge meet the top of the screen.
    topBar_->setPosition(ScreenPoints::tl.x, ScreenPoints::tl.y - kTopBarHeight);
    addChild(topBar_, 2);
    // The header is a child of the bar, so its height is measured from the bar's lower edge: half
    // the bar height centres it.
    headerLabel_->setPosition(ScreenPoints::tm.x, kTopBarHeight / 2.f);
    topBar_->addChild(headerLabel_, 0);
    return true;
}

// Creates all elements of the selection screens, then places them from the top bar downwards. Most
// start at opacity 0, because resetLockState and the state changes decide which of them are shown.
bool MenuScene::buildSelectionElements() {
    using engine::MenuItemSprite;
    auto item = [this](const char* up, const char* down, void (MenuScene::*handler)(engine::Ref*)) {
        return MenuItemSprite::createWithSpriteFrameNames(
            up, down, "", [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); });
    };
    backButton_ = item("menu_back_up.png", "menu_back_down.png", &MenuScene::backCallback);
    // The starting image follows the saved sound setting, and the sprite is kept in a member as
    // well as in its button.
    soundSprite_ = frameSprite(progress_->isSoundEnabled() ? "menu_sound_on.png" : "menu_sound_off.png");
    MenuItemSprite* sound = soundSprite_ ? MenuItemSprite::create(soundSprite_, nullptr,
                                                                  [this](engine::MenuItem* s) { soundCallback(s); })
                                         : nullptr;
    MenuItemSprite* shop = item("menu_shop_up.png", "menu_shop_down.png", &MenuScene::shopCallback);
    MenuItemSprite* achi = item("menu_achi_up.png", "menu_achi_down.png", &MenuScene::achiCallback);
    driverButton_ = item("menu_driver_up.png", "menu_driver_down.png", &MenuScene::driverCallback);
    nextArrow_ = item("menu_arrow_up.png", "menu_arrow_down.png", &MenuScene::nextCallback);
    // The previous arrow is the next arrow's image mirrored. It needs two sprites of its own,
    // since flipping the next arrow's would turn that button round too.
    engine::Sprite* prevUp = frameSprite("menu_arrow_up.png");
    engine::Sprite* prevDown = frameSprite("menu_arrow_down.png");
    if (prevUp && prevDown) {
        prevUp->setFlipX(true);
        prevDown->setFlipX(true);
        prevArrow_ = MenuItemSprite::create(prevUp, prevDown, [this](engine::MenuItem* s) { prevCallback(s); });
    }
    // Created empty: the number comes from updateCoins, which also places the label again for its
    // new width.
    coinLabel_ = makeLabel("", kWideLine, 0.5f, 0);
    coinIcon_ = frameSprite("ostrel_coin.png", 0.6f, 0);
    nameLabel_ = makeLabel(phrases_->getPhrase("vehicle_jeep"), W(), 0.75f, 0);
    tapHint_ = makeLabel(phrases_->getPhrase("tap_to_pick"), W(), 0.45f, 0);
    lockIcon_ = frameSprite("menu_lock.png", 1.f, 0);
    pickIcon_ = frameSprite("menu_play_big_up.png", 0.5f, 0);
    priceCoinIcon_ = frameSprite("ostrel_coin.png", 0.65f, 0);
    priceLabel_ = makeLabel("", kWideLine, 0.6f, 0);
    recordLabel_ = makeLabel("0", W(), 0.45f, 0);
    starIcon_ = frameSprite("star.png", 0.65f, 0);
    starCountLabel_ = makeLabel("", W(), 0.45f, 0);
    // All pointers are tested once before the layout starts, because the positions below are
    // computed from several of them at a time.
    if (!backButton_ || !sound || !shop || !achi || !driverButton_ || !nextArrow_ || !prevArrow_ || !coinLabel_ ||
        !coinIcon_ || !nameLabel_ || !tapHint_ || !lockIcon_ || !pickIcon_ || !priceCoinIcon_ || !priceLabel_ ||
        !recordLabel_ || !starIcon_ || !starCountLabel_) {
        return false;
    }
    const auto& tl = ScreenPoints::tl;
    const auto& tr = ScreenPoints::tr;
    const float barY = tl.y - kTopBarHeight / 2.f;
    // The back button is placed from the left edge and the others from the right, so the middle of
    // the bar is left for the coin counter and the header.
    backButton_->setPosition(toFloat(tl.x + halfW(backButton_) + 0.01 * W()), barY);
    sound->setPosition(toFloat(tr.x - halfW(sound) - 0.01 * W()), barY);
    // From here to the driver button each item is placed left of the one before, so a new button
    // in the row has to be inserted in the chain at its turn.
    shop->setPosition(besideX(sound, shop, -1), barY);
    achi->setPosition(besideX(shop, achi, -1), barY);
    driverButton_->setPosition(besideX(achi, driverButton_, -1), barY);
    nextArrow_->setPosition(toFloat(ScreenPoints::rm.x - halfW(nextArrow_) - 0.02 * W()), ScreenPoints::rm.y);
    prevArrow_->setPosition(toFloat(ScreenPoints::lm.x + halfW(prevArrow_) + 0.02 * W()), ScreenPoints::lm.y);
    // The first vehicle has none before it, so this arrow starts hidden and disabled; menuStateTwo
    // brings it back after the first change to a later vehicle.
    prevArrow_->setOpacity(0);
    prevArrow_->setEnabled(false);
    selectionMenu_ = engine::Menu::create({backButton_, sound, shop, achi, driverButton_, nextArrow_, prevArrow_});
    // Keeping the menu at the origin matters beyond the layout: touchesEnded compares the arrows'
    // positions directly with touch coordinates.
    selectionMenu_->setPosition(0.f, 0.f);
    selectionMenu_->setOpacity(0);
    selectionMenu_->setEnabled(false);
    addChild(selectionMenu_, 3);

    // Can run now because the back button, from which the counter is placed, has its position.
    placeCoinCounter();
    addChild(coinLabel_, 3);
    addChild(coinIcon_, 3);

    // The label hangs under the top bar, and the lock, the pick icon and the tap hint are in turn
    // placed below it, so moving the name moves the whole column.
    nameLabel_->setPosition(ScreenPoints::center.x,
                            toFloat(ScreenPoints::tm.y - kTopBarHeight - scaledHalfH(nameLabel_) - 0.07 * H()));
    addChild(nameLabel_, 3);
    // Both icons share this centre, as resetLockState shows one or the other. The lock's full
    // height sets the distance, while the pick icon is drawn at half size.
    const float iconY = [&] {
        return toFloat(nameLabel_->position().y - scaledHalfH(nameLabel_) - halfH(lockIcon_) - 0.015 * H());
    }();
    lockIcon_->setPosition(ScreenPoints::center.x, iconY);
    addChild(lockIcon_, 3);
    pickIcon_->setPosition(ScreenPoints::center.x, iconY);
    addChild(pickIcon_, 3);
    // Must follow the placing of the lock icon, from which the hint takes its height.
    placeTapHint();
    addChild(tapHint_, 3);

    priceCoinIcon_->setPosition(toFloat(tr.x - scaledHalfW(priceCoinIcon_) - 0.01 * W()),
                                toFloat(tr.y - kTopBarHeight - scaledHalfH(priceCoinIcon_) - 0.01 * H()));
    addChild(priceCoinIcon_, 3);
    addChild(priceLabel_, 3);
    // Needs the price coin in place first. The label is still empty here; updatePrice calls the
    // same method once there is a number.
    placePriceLabel();
    // This is the same corner the price coin was given: an owned landscape shows its record there
    // and a locked one its price, never both at rest.
    recordLabel_->setPosition(toFloat(tr.x - scaledHalfW(recordLabel_) - 0.01 * W()),
                              toFloat(tr.y - kTopBarHeight - scaledHalfH(recordLabel_) - 0.01 * H()));
    addChild(recordLabel_, 3);
    starIcon_->setPosition(
        toFloat(tr.x - scaledHalfW(starIcon_) - 0.01 * W()),
        toFloat(recordLabel_->position().y - scaledHalfH(recordLabel_) - scaledHalfH(starIcon_) - 0.01 * H()));
    addChild(starIcon_, 3);
    // Gives the still empty label a first position. updateLevelStats repeats the calculation with
    // the real count, whose width moves the centre to the left.
    starCountLabel_->setPosition(
        toFloat(starIcon_->position().x - scaledHalfW(starIcon_) - scaledHalfW(starCountLabel_) - 0.01 * W()),
        starIcon_->position().y);
    addChild(starCountLabel_, 3);
    return true;
}

// Builds the four upgrade lines and the start button into hudLayer_, so they move together with
// that layer, unlike the top bar and the selection menu.
bool MenuScene::buildUpgradeElements() {
    using engine::MenuItemSprite;
    // The order has to match the line numbers 0 to 3 in upgradeLineCallback and the entries of
    // garage::kUpgradeIcons, or a button would show one upgrade and sell another.
    void (MenuScene::*handlers[4])(engine::Ref*) = {&MenuScene::engineCallback, &MenuScene::suspCallback,
                                                    &MenuScene::tiresCallback, &MenuScene::awdCallback};
    for (size_t k = 0; k < 4; ++k) {
        // A local copy for the lambda to capture by value, so each button keeps its own handler
        // after the loop has ended.
        auto handler = handlers[k];
        upgradeButtons_[k] = MenuItemSprite::createWithSpriteFrameNames(
            "menu_upgrade_up.png", "menu_upgrade_down.png", "",
            [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); });
        upgradeIcons_[k] = frameSprite(garage::kUpgradeIcons[k], 1.f, 0);
        // Placeholder text, replaced by updateUpgradeLabels when the levels of the chosen vehicle
        // are shown.
        upgradeLevelLabels_[k] = makeLabel("0/15", W(), 0.5f, 0);
        upgradePriceLabels_[k] = makeLabel("0", W(), 0.45f, 0);
        if (!upgradeButtons_[k] || !upgradeIcons_[k] || !upgradeLevelLabels_[k] || !upgradePriceLabels_[k]) {
            return false;
        }
    }
    startButton_ = MenuItemSprite::createWithSpriteFrameNames(
        "menu_play_big_up.png", "menu_play_big_down.png", "",
        [this](engine::MenuItem* sender) { startGameCallback(sender); });
    if (!startButton_) return false;

    // One button stands for all four, as they are made from the same images and so have the same
    // size.
    const double w = upgradeButtons_[0]->contentSize().width;
    const double h = upgradeButtons_[0]->contentSize().height;
    const double gap = 0.02 * W();
    // Centres the row: on a 480-point screen with buttons 60 wide the gap is 9.6 and the row
    // 268.8, which leaves 105.6 on each side. The first centre is then at 135.6 and the next at
    // 205.2.
    const double firstX = ScreenPoints::bl.x + (W() - (4 * w + 3 * gap)) / 2 + w / 2;
    // The row's upper edge lies 1 % of the height below the bottom of the screen, so with
    // hudLayer_ at the origin the buttons are out of sight, and raising the layer brings them in.
    const float y = toFloat(ScreenPoints::bl.y - 0.01 * H() - h / 2);
    for (size_t k = 0; k < 4; ++k) {
        const engine::Vec2 at{toFloat(firstX + double(k) * (w + gap)), y};
        upgradeButtons_[k]->setPosition(at);
        upgradeIcons_[k]->setPosition(at);
        // Drawn at 5, above the upgrade menu at 4, since the icon sits on the same centre as its
        // button and would otherwise be covered.
        hudLayer_->addChild(upgradeIcons_[k], 5);
        engine::Label* level = upgradeLevelLabels_[k];
        level->setPosition(at.x, toFloat(at.y - h / 2 - scaledHalfH(level) - 0.01 * H()));
        hudLayer_->addChild(level, 4);
        engine::Label* price = upgradePriceLabels_[k];
        // Placed from the level label, which must therefore have its position first; one point
        // separates the two lines.
        price->setPosition(at.x, toFloat(level->position().y - scaledHalfH(level) - scaledHalfH(price) - 1));
        hudLayer_->addChild(price, 4);
    }
    startButton_->setScale(0.65f);
    startButton_->setOpacity(230);
    // Right of the showcase vehicle (which stands in the middle), not over it.
    const double startHalfW = double(startButton_->contentSize().width) * 0.65 / 2;
    startButton_->setPosition(toFloat(ScreenPoints::rm.x - 0.04 * W() - startHalfW),
                              toFloat(y + h / 2 + scaledHalfH(startButton_) + 0.02 * H()));
    upgradeMenu_ = engine::Menu::create(
        {upgradeButtons_[0], upgradeButtons_[1], upgradeButtons_[2], upgradeButtons_[3], startButton_});
    upgradeMenu_->setPosition(0.f, 0.f);
    upgradeMenu_->setEnabled(false);
    upgradeMenu_->setOpacity(0);
    hudLayer_->addChild(upgradeMenu_, 4);
    return true;
}

void MenuScene::placeTapHint() {
    // Under the pick icon, on the open sky: the top left corner holds the background's moon.
    tapHint_->setPosition(ScreenPoints::center.x,
                          toFloat(lockIcon_->position().y - halfH(lockIcon_) - scaledHalfH(tapHint_) - 0.015 * H()));
}

// Has to run after each change of the number, because the label is placed by its centre and grows
// both ways. With the back button at 25, half widths of 20 and 30 and a 480-point screen, the
// label goes to 25 + 20 + 30 + 19.2 = 94.2.
void MenuScene::placeCoinCounter() {
    coinLabel_->setPosition(
        toFloat(backButton_->position().x + halfW(backButton_) + scaledHalfW(coinLabel_) + 0.04 * W()),
        backButton_->position().y);
    // The coin follows the label's right edge, so the label must be placed first. A longer number
    // pushes the coin right, which also moves the shop touch area and narrows the room headerScale
    // finds.
    coinIcon_->setPosition(
        toFloat(coinLabel_->position().x + scaledHalfW(coinIcon_) + scaledHalfW(coinLabel_) + 0.01 * W()),
        coinLabel_->position().y);
}

// Keeps the number's right edge 1 % of the width from the coin, so a longer price extends to the
// left.
void MenuScene::placePriceLabel() {
    priceLabel_->setPosition(
        toFloat(priceCoinIcon_->position().x - scaledHalfW(priceCoinIcon_) - scaledHalfW(priceLabel_) - 0.01 * W()),
        priceCoinIcon_->position().y);
}

// Returns the scale at which the header fits its place in the bar, so it has to be asked after the
// coin counter and the header text are up to date.
float MenuScene::headerScale() const {
    // Centred on the bar, between the coin counter and the driver button, with a 3 % margin each side (at
    // 1 % a six-digit count on a 480-point bar reads as part of the title).
    const double left = coinIcon_->position().x + scaledHalfW(coinIcon_) + 0.03 * W();
    const double right = driverButton_->position().x - halfW(driverButton_) - 0.03 * W();
    // The header is centred, so the narrower side decides: with the bar's middle at 240 and limits
    // at 164.4 and 300, the room is 60 on each side even though the left has 75.6.
    const double halfRoom = std::min(ScreenPoints::tm.x - left, right - ScreenPoints::tm.x);
    // This is the unscaled width, so the result is a complete scale and not a factor on the
    // current one; asking again gives the same answer.
    const double width = headerLabel_->contentSize().width;
    // An empty header would cause a division by zero, and no room at all would give a zero or
    // negative scale, so both cases use the normal size.
    if (width <= 0.0 || halfRoom <= 0.0) return kHeaderScale;
    // With 60 points of half room, a header 300 wide gets 120 / 300 = 0.4, while one 150 wide
    // would get 0.8 and is held at 0.65.
    return toFloat(std::min<double>(kHeaderScale, 2.0 * halfRoom / width));
}
