// The garage half of the menu: the showcase world, vehicle and landscape changes, the showcase's swipes
// and taps, prices, purchases, upgrades and the lifetime achievements the menu completes itself.
#include <cmath>
#include <string>

#include "engine/core/ColorLayer.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/level/GroundLayer.h"
#include "game/overlays/AchievementLayer.h"
#include "game/overlays/PopUp.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/scene/PhysicSprite.h"
#include "game/scene/WorldUnits.h"
#include "game/screens/GarageTables.h"
#include "game/screens/LandscapeStrip.h"
#include "game/screens/MenuScene.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleFactory.h"

using screen_layout::toFloat;
using world_units::kDegreesPerRadian;
using world_units::kPointsPerMetre;

namespace {

// Read through functions on purpose of timing: a namespace-level constant would take
// ScreenPoints::width during static initialisation, while a call takes the value current when the
// layout is computed.
double W() { return ScreenPoints::width; }
double H() { return ScreenPoints::height; }
// Content size ignores scaling, so the drawn half width needs the factor: a label 100 points wide
// at scale 0.45 gives 22.5.
double scaledHalfW(const engine::Node* n) { return double(n->contentSize().width) * n->scaleX() / 2.0; }
double scaledHalfH(const engine::Node* n) { return double(n->contentSize().height) * n->scaleY() / 2.0; }

}  // namespace

// --- start-up ---------------------------------------------------------------------------------------------

void MenuScene::initGameState() {
    // Copies the saved progress into members, which the purchase and upgrade code later changes
    // only after a successful commit. Clearing the sets first lets the method run again without
    // keeping stale ownership.
    ownedVehicles_.reset();
    ownedLandscapes_.reset();
    for (int i = 0; i < kVehicleCount; ++i) {
        ownedVehicles_.set(size_t(i), progress_->isVehicleUnlocked(i));
        // The order engine, suspension, tyres, all-wheel drive fixes the line numbers 0 to 3 used
        // by upgradeLineCallback, upgradeVehicle and the four upgrade buttons. Changing it here
        // alone would show or raise the wrong line.
        upgradeLevels_[size_t(i)] = {progress_->getEngineLevel(i), progress_->getSuspLevel(i),
                                     progress_->getTiresLevel(i), progress_->getAWDLevel(i)};
    }
    for (int i = 0; i < kLandscapeCount; ++i) ownedLandscapes_.set(size_t(i), progress_->isLevelUnlocked(i));
}

void MenuScene::initLevelsValues() {
    // Prices are overwritten by index but names are appended, so without this clear a second call
    // would leave the old names at the indices that buyLevel reads.
    landscapeNames_.clear();
    for (int i = 0; i < kLandscapeCount; ++i) {
        const LandscapeKind& landscape = landscape_catalogue::kind(i);
        landscapePrices_[size_t(i)] = landscape.price;
        landscapeNames_.emplace_back(phrases_->getPhrase(landscape.namePhrase));
    }
}

// Loads the world first, because the vehicles are built into it. Returns false if the file can't
// be read or if a single vehicle is missing.
bool MenuScene::initPhysics(const std::string& file) {
    std::string error;
    world_ = sceneLoader_.readFromFile(file.c_str(), error);
    if (!world_) return false;
    // Box2D's continuous collision keeps fast bodies from passing through thin static shapes
    // between two steps, and automatic clearing stops a force applied in one step from acting
    // again in the next.
    world_->SetContinuousPhysics(true);
    world_->SetAutoClearForces(true);
    initVehicles();
    for (Vehicle* vehicle : vehicles_) {
        // The rest of the scene indexes vehicles_ and uses the pointer without testing it, so one
        // empty slot has to fail the whole start-up.
        if (!vehicle) return false;
    }
    return true;
}

// Works in two passes: the first builds the vehicles in the physics world, the second puts them
// into the drawn layer. A vehicle that can't be created or set up leaves its slot unfilled, which
// initPhysics then reports as failure.
void MenuScene::initVehicles() {
    for (int id = 0; id < kVehicleCount; ++id) {
        const VehicleKind& kind = vehicle_catalogue::kind(id);
        Vehicle* vehicle = vehicle_factory::create(id);
        if (!vehicle || !vehicle->setUpForMenu(world_.get(), nullptr, kind.baseName, sceneLoader_, carsBatch_)) {
            continue;
        }
        // The name is looked up once here and stored in the vehicle, so buyVehicle can quote it
        // without going back to the catalogue.
        vehicle->setPriceAndName(kind.price, phrases_->getPhrase(kind.namePhrase));
        vehicles_[size_t(id)] = vehicle;
    }
    for (size_t id = 0; id < vehicles_.size(); ++id) {
        if (!vehicles_[id]) continue;
        // Vehicle 0 stays active as the first one on show; the others are switched off until
        // nextCar or prevCar brings them in.
        if (id != 0) vehicles_[id]->setActive(false);
        worldLayer_->addChild(vehicles_[id], 0);
    }
}

void MenuScene::initLevelDrawing() {
    groundLayer_ = GroundLayer::create();
    if (groundLayer_) {
        // The ground is drawn from what sceneLoader_ holds, so this has to follow initPhysics,
        // which reads the scene file through the same loader. Layer order 3 puts the ground in
        // front of the vehicles at 0.
        groundLayer_->initGroundDrawing(sceneLoader_, 0);
        worldLayer_->addChild(groundLayer_, 3);
    }
    initBackground();
    const engine::Vec2 at = worldLayer_->position();
    // Raises the whole world by a fifth of the screen height, relative to where the layer already
    // stands: on a 320-point screen that is 64 points. Calling this method twice would raise it
    // twice.
    worldLayer_->setPosition(at.x, toFloat(at.y + 0.2 * H()));
}

void MenuScene::initBackground() {
    if (engine::Sprite* fog = engine::Sprite::createWithSpriteFrameName("menu_fog.png")) {
        // Centre and scale go together: 720 by 60 points around (360, 30) covers x from 0 to 720
        // and y from 0 to 60 in the world layer, whatever the size of the image. If the frame is
        // missing, the menu simply has no fog.
        fog->setPosition(360.f, 30.f);
        fog->setScaleX(720.f / fog->contentSize().width);
        fog->setScaleY(60.f / fog->contentSize().height);
        fog->setOpacity(160);
        worldLayer_->addChild(fog, -2);
    }
}

// --- per frame --------------------------------------------------------------------------------------------

void MenuScene::renderFullStep() {
    // Moves every sprite to its body. The user data pointer is cast without a check of its type,
    // so a body in this world may carry either null or an engine::Node and nothing else.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        // Converts radians to degrees and turns the sign, because the sprite's rotation runs the
        // opposite way to the body's angle: 0.5 radians becomes about -28.6 degrees.
        sprite->setRotation(-(body->GetAngle() * kDegreesPerRadian));
    }
    if (state_ == kIntro) menuStateZero();
    // A running vehicle change is carried on even when the state has moved on from vehicle
    // selection; otherwise both vehicles would be left halfway and the direction flags would stay
    // set.
    if (state_ == kVehicleSelection || isChangingVehicle()) menuStateTwo();
}

void MenuScene::driveVehicle(Vehicle* vehicle, float speed) {
    // Overwrites the whole velocity, so the vertical part is reset to 0 too. Since menuStateTwo
    // repeats this on each frame of a change, friction can't slow the vehicles down.
    vehicle->getBody()->SetLinearVelocity(b2Vec2(speed, 0.f));
}

// Advances a vehicle change by one frame. The arriving vehicle stops in the middle and the leaving
// one stops beyond the screen edge, in either order; the change ends in the first frame in which
// both conditions hold.
void MenuScene::menuStateTwo() {
    if (!isChangingVehicle()) return;
    const bool forward = movingToNext_;
    const int i = vehicleIndex_;
    // vehicleIndex_ already names the arriving vehicle, so the leaving one is its neighbour on the
    // other side: after going from 2 to 3, i is 3 and the leaving vehicle is 2.
    Vehicle* leaving = vehicles_[size_t(forward ? i - 1 : i + 1)];
    Vehicle* arriving = vehicles_[size_t(i)];
    const float speed = forward ? kDriveSpeed : -kDriveSpeed;
    driveVehicle(leaving, speed);
    driveVehicle(arriving, speed);

    // Anchor points are in screen points and body positions in metres, so the anchors are divided
    // before the comparison.
    const float middle = ScreenPoints::center.x / kPointsPerMetre;
    const float arrivingX = arriving->getBody()->GetPosition().x;
    // Tested with >= or <= rather than equality, because a vehicle moves a whole step per frame
    // and will rarely land exactly on the middle.
    const bool arrived = forward ? arrivingX >= middle : arrivingX <= middle;
    if (arrived) {
        driveVehicle(arriving, 0.f);
        // Switching the vehicle off parks it where it stands. Until the other vehicle is gone,
        // this branch runs again each frame and cancels the speed set above.
        arriving->setActive(false);
    }
    const float leavingX = leaving->getBody()->GetPosition().x;
    // The limit lies five metres outside the screen edge, measured at the body's position, which
    // leaves room for the rear of the vehicle to get out of sight.
    const bool gone = forward ? leavingX >= ScreenPoints::rm.x / kPointsPerMetre + 5.f
                              : leavingX <= ScreenPoints::lm.x / kPointsPerMetre - 5.f;
    if (!gone) return;
    driveVehicle(leaving, 0.f);
    leaving->setActive(false);
    if (!arrived) return;

    // Both flags are cleared before the arrows come back, as nextCar and prevCar refuse to start
    // while a change is running.
    movingToNext_ = false;
    movingToPrevious_ = false;
    engine::MenuItemSprite* far = forward ? nextArrow_ : prevArrow_;
    engine::MenuItemSprite* near = forward ? prevArrow_ : nextArrow_;
    // The arrow in the direction of travel stays hidden at the end of the list: arriving at
    // kVehicleCount - 1 going forward leaves the next arrow off. The opposite arrow needs no test,
    // since the vehicle just left is there to go back to.
    if (i != (forward ? kVehicleCount - 1 : 0)) {
        fade(far, 255);
        far->setEnabled(true);
    }
    fade(near, 255);
    near->setEnabled(true);
    tapHint_->stopAllActions();
    // The state may have changed while the vehicles were driving, so the hint blinks again only if
    // a vehicle is still being chosen.
    if (state_ == kVehicleSelection) blink(tapHint_, 255, 0);
}

// --- changing vehicle and landscape -------------------------------------------------------------------------

void MenuScene::nextCar() {
    // Ignores the request during a change, because menuStateTwo works out the leaving vehicle from
    // the current index and a second step would make it lose the first one. At the last vehicle
    // nothing happens, not even a click sound.
    if (isChangingVehicle() || vehicleIndex_ == kVehicleCount - 1) return;
    progress_->playClick();
    fade(tapHint_, 0);
    // Parked vehicles are inactive, so both have to be woken before menuStateTwo can drive them:
    // the old one before the index moves, the new one after.
    vehicles_[size_t(vehicleIndex_)]->setActive(true);
    ++vehicleIndex_;
    vehicles_[size_t(vehicleIndex_)]->setActive(true);
    movingToNext_ = true;
    for (engine::MenuItemSprite* arrow : {nextArrow_, prevArrow_}) {
        fade(arrow, 0);
        arrow->setEnabled(false);
    }
    // The name, lock and price are read through vehicleIndex_, so they change at once to the
    // arriving vehicle and do not wait for the drive to end.
    setCarName();
    resetLockState();
}

void MenuScene::prevCar() {
    // Mirror of nextCar: the same guard during a change, but with the limit at index 0 and the
    // vehicles driven to the left.
    if (isChangingVehicle() || vehicleIndex_ == 0) return;
    progress_->playClick();
    fade(tapHint_, 0);
    vehicles_[size_t(vehicleIndex_)]->setActive(true);
    --vehicleIndex_;
    vehicles_[size_t(vehicleIndex_)]->setActive(true);
    movingToPrevious_ = true;
    for (engine::MenuItemSprite* arrow : {nextArrow_, prevArrow_}) {
        fade(arrow, 0);
        arrow->setEnabled(false);
    }
    setCarName();
    resetLockState();
}

void MenuScene::nextLevel() {
    // The strip's own running action serves as the lock here. A second slide started during the
    // first would leave landscapeIndex_ and the finished slide out of step.
    if (landscapeStrip_->numberOfRunningActions() > 0 || landscapeIndex_ == kLandscapeCount - 1) return;
    progress_->playClick();
    blink(tapHint_, 0, 255);
    ++landscapeIndex_;
    for (engine::MenuItemSprite* arrow : {nextArrow_, prevArrow_}) {
        fade(arrow, 0);
        arrow->setEnabled(false);
    }
    // The strip moves one panel to the left and then the callback restores the arrows. The move is
    // relative, so the strip's resting place depends on each slide being allowed to finish.
    landscapeStrip_->runAction(engine::Sequence::create(
        {engine::MoveBy::create(LandscapeStrip::kSlideSeconds, {-LandscapeStrip::kPanelWidth, 0.f}),
         engine::CallFunc::create([this] { resetArrowsSelector(); })}));
    // These three read landscapeIndex_, so they must come after the increment to describe the
    // landscape now sliding in.
    setLevelName();
    resetLockState();
    updateLevelStats();
}

void MenuScene::prevLevel() {
    // Same as nextLevel in the other direction: the strip slides right by one panel, and index 0
    // is the limit.
    if (landscapeStrip_->numberOfRunningActions() > 0 || landscapeIndex_ == 0) return;
    progress_->playClick();
    blink(tapHint_, 0, 255);
    --landscapeIndex_;
    for (engine::MenuItemSprite* arrow : {nextArrow_, prevArrow_}) {
        fade(arrow, 0);
        arrow->setEnabled(false);
    }
    landscapeStrip_->runAction(engine::Sequence::create(
        {engine::MoveBy::create(LandscapeStrip::kSlideSeconds, {LandscapeStrip::kPanelWidth, 0.f}),
         engine::CallFunc::create([this] { resetArrowsSelector(); })}));
    setLevelName();
    resetLockState();
    updateLevelStats();
}

// --- lock, price and labels ---------------------------------------------------------------------------------

void MenuScene::resetLockState() {
    // Shows either the pick icon or the lock with its price, depending on ownership of the current
    // item. Called after each change of index and after a purchase; in states other than the two
    // selections it does nothing.
    if (state_ == kVehicleSelection) {
        if (isVehicleOwned(vehicleIndex_)) {
            fade(pickIcon_, kPickOpacity);
            for (engine::Node* n : std::initializer_list<engine::Node*>{lockIcon_, priceCoinIcon_, priceLabel_})
                fade(n, 0);
        } else {
            updatePrice();
            for (engine::Node* n : std::initializer_list<engine::Node*>{lockIcon_, priceCoinIcon_, priceLabel_})
                fade(n, 255);
            fade(pickIcon_, 0);
        }
    } else if (state_ == kLandscapeSelection) {
        const bool owned = isLandscapeOwned(landscapeIndex_);
        // The price is written and placed before the label fades in, so the previous item's price
        // never shows. An owned landscape skips this, as its price is fading out.
        if (!owned) updatePrice();
        for (engine::Node* n : std::initializer_list<engine::Node*>{lockIcon_, priceCoinIcon_, priceLabel_}) {
            fade(n, owned ? 0 : 255);
        }
        // The record and stars occupy the same corner under the top bar as the price, so the two
        // groups are faded in opposite directions.
        for (engine::Node* n : std::initializer_list<engine::Node*>{starIcon_, starCountLabel_, recordLabel_}) {
            fade(n, owned ? 255 : 0);
        }
        fade(pickIcon_, owned ? kPickOpacity : 0);
    }
}

void MenuScene::updatePrice() {
    long price = 0;
    if (state_ == kVehicleSelection) price = vehicles_[size_t(vehicleIndex_)]->getPrice();
    else if (state_ == kLandscapeSelection) price = landscapePrices_[size_t(landscapeIndex_)];
    else return;
    priceLabel_->setString(std::to_string(price));
    // The label is placed by its centre, so new digits change where its edges fall; placing it
    // again keeps the gap to the coin.
    placePriceLabel();
}

void MenuScene::updateCoins() {
    coinLabel_->setString(std::to_string(progress_->getCoins()));
    placeCoinCounter();
}

// Writes the texts first and then places them, since both positions depend on the new widths. With
// a 480-point screen, a record label 100 points wide at scale 0.45 has its centre at 480 - 22.5 -
// 4.8 = 452.7.
void MenuScene::updateLevelStats() {
    const int level = landscapeIndex_;
    recordLabel_->setString(std::string(phrases_->getPhrase("record")) + ": " +
                            std::to_string(progress_->getRecord(level)) + "m");
    starCountLabel_->setString(std::to_string(progress_->getNumberOfCollectedStars(level)) + "/100");
    recordLabel_->setPosition(
        toFloat(ScreenPoints::tr.x - scaledHalfW(recordLabel_) - 0.01 * W()),
        toFloat(ScreenPoints::tr.y - topBar_->contentSize().height - scaledHalfH(recordLabel_) - 0.01 * H()));
    starCountLabel_->setPosition(
        toFloat(starIcon_->position().x - scaledHalfW(starIcon_) - scaledHalfW(starCountLabel_) - 0.01 * W()),
        starIcon_->position().y);
}

void MenuScene::updateUpgradeLabels() {
    const auto& levels = upgradeLevels_[size_t(vehicleIndex_)];
    for (size_t k = 0; k < levels.size(); ++k) {
        upgradeLevelLabels_[k]->setString(std::to_string(levels[k]) + "/15");
        if (levels[k] == garage::kMaxUpgradeLevel) {
            // A fade still running on the price would go on changing the opacity after it was set
            // to 0, so the actions are stopped first.
            upgradePriceLabels_[k]->stopAllActions();
            upgradePriceLabels_[k]->setOpacity(0);
        }
        upgradePriceLabels_[k]->setString(std::to_string(garage::upgradeCost(levels[k])));
    }
}

// --- touches on the showcase --------------------------------------------------------------------------------

void MenuScene::touchesEnded(const std::vector<engine::Touch>& touches) {
    // Looks at the first touch alone and decides by where it began, so a swipe may end outside the
    // showcase. Distances up to the threshold count as a tap.
    if (touches.empty()) return;
    const engine::Touch& touch = touches.front();
    const float sx = touch.startLocation.x;
    const float sy = touch.startLocation.y;
    // Relies on the order of the states: the coin counter opens the shop in vehicle selection and
    // in the states after it.
    if (state_ >= kVehicleSelection) {
        // The counter's area runs from the left edge of the number to the right edge of the coin,
        // with the height of the coin. It is tested first because it lies in the top bar, outside
        // the showcase area below.
        const double left = coinLabel_->position().x - scaledHalfW(coinLabel_);
        const double right = coinIcon_->position().x + scaledHalfW(coinIcon_);
        const double bottom = coinIcon_->position().y - scaledHalfH(coinIcon_);
        const double top = coinIcon_->position().y + scaledHalfH(coinIcon_);
        if (sx > left && sx < right && sy > bottom && sy < top) {
            goToShopScene();
            return;
        }
    }
    // The showcase lies between the inner edges of the two arrows. The top bar's position is its
    // lower edge, so the upper limit is half a bar height beneath the bar.
    const bool onShowcase = sx > prevArrow_->position().x + prevArrow_->contentSize().width / 2.f &&
                            sx < nextArrow_->position().x - nextArrow_->contentSize().width / 2.f &&
                            sy < topBar_->position().y - kTopBarHeight / 2.f;
    if (!onShowcase) return;
    const int dx = static_cast<int>(touch.location.x - sx);
    if (state_ == kVehicleSelection && !isChangingVehicle()) {
        // Swiping right calls nextCar because the vehicles themselves then drive right. The
        // landscape strip slides left for the next panel, so its test further down has the
        // opposite sign; in both cases the picture follows the finger.
        if (dx > kSwipeThreshold) {
            nextCar();
        } else if (dx < -kSwipeThreshold) {
            prevCar();
        } else {
            // The click is played here just for taps, since nextCar, prevCar and the landscape
            // methods play their own.
            progress_->playClick();
            if (isVehicleOwned(vehicleIndex_)) goToState3Action();
            else buyVehicle();
        }
    } else if (state_ == kLandscapeSelection && landscapeStrip_->numberOfRunningActions() == 0) {
        if (dx < -kSwipeThreshold) {
            nextLevel();
        } else if (dx > kSwipeThreshold) {
            prevLevel();
        } else {
            progress_->playClick();
            if (isLandscapeOwned(landscapeIndex_)) goToState4Action();
            else buyLevel();
        }
    }
}

// --- purchases ----------------------------------------------------------------------------------------------

void MenuScene::buyVehicle() {
    const Vehicle* vehicle = vehicles_[size_t(vehicleIndex_)];
    const std::string text = std::string(phrases_->getPhrase("msg_unlock")) + " \"" + vehicle->getName() + "\" " +
                             phrases_->getPhrase("msg_for") + " " + std::to_string(vehicle->getPrice()) + " " +
                             phrases_->getPhrase("msg_coins") + "?";
    // Nothing is bought yet: buyVehicleSelector is handed over as the dialog's action and looks up
    // the vehicle and price again when it runs.
    openDialog(text, {selectionMenu_}, &MenuScene::buyVehicleSelector);
}

void MenuScene::buyVehicleSelector() {
    const int id = vehicleIndex_;
    const long price = vehicles_[size_t(id)]->getPrice();
    // A balance equal to the price is enough. Both sides are compared as signed numbers, and a
    // shortfall offers the shop before anything has been changed.
    if (long(progress_->getCoins()) < price) {
        openDialog(phrases_->getPhrase("msg_not_enough"), {selectionMenu_}, &MenuScene::goToShopScene);
        return;
    }
    progress_->playCashIn();
    {
        // The vehicle, its price and the purchase's achievement with its reward: all kept, or none.
        GameManager::Step purchase = progress_->beginStep();
        progress_->setVehicleUnlocked(id);
        // The negative price is converted to its 32-bit unsigned counterpart, which subtracts when
        // added with wrap-around: 500 becomes 4294966796, and 800 plus that gives 300. The balance
        // check above is what prevents a wrap below zero.
        progress_->addCoins(static_cast<uint32_t>(-price));
        completeAchievementHere(vehicle_catalogue::kind(id).purchaseAchievement, true);
        // The cached ownership follows the commit, so a failed one leaves the vehicle locked on
        // screen, and resetLockState below shows that.
        if (purchase.commit()) ownedVehicles_.set(size_t(id));
    }
    resetLockState();
    updateCoins();
}

void MenuScene::buyLevel() {
    const int id = landscapeIndex_;
    const std::string text = std::string(phrases_->getPhrase("msg_unlock")) + " \"" + landscapeNames_[size_t(id)] +
                             "\" " + phrases_->getPhrase("msg_for") + " " +
                             std::to_string(landscapePrices_[size_t(id)]) + " " + phrases_->getPhrase("msg_coins") +
                             "?";
    openDialog(text, {selectionMenu_}, &MenuScene::buyLevelSelector);
}

void MenuScene::buyLevelSelector() {
    const int id = landscapeIndex_;
    const long price = landscapePrices_[size_t(id)];
    if (long(progress_->getCoins()) < price) {
        openDialog(phrases_->getPhrase("msg_not_enough"), {selectionMenu_}, &MenuScene::goToShopScene);
        return;
    }
    progress_->playCashIn();
    {
        GameManager::Step purchase = progress_->beginStep();
        progress_->setLevelUnlocked(id);
        progress_->addCoins(static_cast<uint32_t>(-price));
        // A landscape may have no purchase achievement, which the catalogue marks with a null key;
        // the lookup must not be made with it.
        if (const char* key = landscape_catalogue::kind(id).purchaseAchievement) completeAchievementHere(key, true);
        if (purchase.commit()) ownedLandscapes_.set(size_t(id));
    }
    resetLockState();
    updateCoins();
}

// Does nothing for an achievement already completed, so its reward is paid once. Purchases call
// this inside their own step, which makes the step opened here a nested one.
void MenuScene::completeAchievementHere(const char* key, bool countTowardsLifetime) {
    if (progress_->getAchievementStatus(key)) return;
    // Marked done and paid together: a kill in between must not leave it done and never paid.
    achievementLayer_->addNewKey(key);
    GameManager::Step step = progress_->beginStep();
    progress_->completeAchievement(key);
    const uint32_t reward = progress_->getAchievementCoins(key);
    progress_->addCoins(reward);
    // The reward is itself income, so it is added to the lifetime total and may complete a coin
    // achievement in turn.
    if (countTowardsLifetime) updateOverallCoinsAchi(reward);
    step.commit();
}

// --- upgrades -----------------------------------------------------------------------------------------------

void MenuScene::upgradeLineCallback(int line) {
    progress_->playClick();
    const int level = upgradeLevels_[size_t(vehicleIndex_)][size_t(line)];
    // The line and its cost are kept in members because the dialog's action takes no arguments;
    // upgradeVehicle reads them after the player agrees. At the top level no dialog opens.
    pendingUpgradeCost_ = garage::upgradeCost(level);
    pendingUpgradeLine_ = line;
    if (level >= garage::kMaxUpgradeLevel) return;
    const std::string text = std::string(phrases_->getPhrase(garage::kUpgradeDialogPhrases[size_t(line)])) + " " +
                             std::to_string(pendingUpgradeCost_) + " " + phrases_->getPhrase("msg_coins") + "?";
    openDialog(text, {selectionMenu_, upgradeMenu_}, &MenuScene::upgradeVehicle);
}

void MenuScene::engineCallback(engine::Ref*) { upgradeLineCallback(0); }
void MenuScene::suspCallback(engine::Ref*) { upgradeLineCallback(1); }
void MenuScene::tiresCallback(engine::Ref*) { upgradeLineCallback(2); }
void MenuScene::awdCallback(engine::Ref*) { upgradeLineCallback(3); }

void MenuScene::upgradeVehicle() {
    if (progress_->getCoins() < uint32_t(pendingUpgradeCost_)) {
        openDialog(phrases_->getPhrase("msg_not_enough"), {selectionMenu_, upgradeMenu_}, &MenuScene::goToShopScene);
        return;
    }
    const int id = vehicleIndex_;
    // A reference into the cached levels: the switch passes the present level to the progress
    // store, and the cache is raised after the commit succeeds.
    int& level = upgradeLevels_[size_t(id)][size_t(pendingUpgradeLine_)];
    progress_->playCashIn();
    {
        // The level, its price, the count of upgrades and an achievement it completes: all, or none.
        GameManager::Step upgrade = progress_->beginStep();
        switch (pendingUpgradeLine_) {
            case 0: progress_->upgradeEngineLevel(id, level); break;
            case 1: progress_->upgradeSuspLevel(id, level); break;
            case 2: progress_->upgradeTiresLevel(id, level); break;
            default: progress_->upgradeAWDLevel(id, level); break;
        }
        progress_->addCoins(static_cast<uint32_t>(-pendingUpgradeCost_));
        progress_->a_updateOverallUpgrades();
        // The count is read again after being raised, so this upgrade is included when the
        // thresholds are checked.
        updateOverallUpgradesAchi(progress_->a_getOverallUpgrades());
        if (upgrade.commit()) level += 1;
    }
    updateUpgradeLabels();
    updateCoins();
    pendingUpgradeCost_ = 0;
    pendingUpgradeLine_ = 0;
}

// --- lifetime achievements ----------------------------------------------------------------------------------

void MenuScene::updateOverallCoinsAchi(uint32_t amount) {
    const uint32_t total = progress_->a_getOverallCoins() + amount;
    for (const garage::Threshold& threshold : garage::kLifetimeCoins) {
        if (total < threshold.total || progress_->getAchievementStatus(threshold.key)) continue;
        achievementLayer_->addNewKey(threshold.key);
        GameManager::Step step = progress_->beginStep();
        // Marked complete before the recursion, so the inner call skips this key; otherwise it
        // would reward the same threshold again and not end.
        progress_->completeAchievement(threshold.key);
        const uint32_t reward = progress_->getAchievementCoins(threshold.key);
        progress_->addCoins(reward);
        updateOverallCoinsAchi(amount + reward);
        step.commit();
        // The innermost call has already stored the full total. Going on would store this call's
        // smaller one over it.
        return;
    }
    // An amount of 0 checks the thresholds against the stored total without writing it again.
    if (amount != 0) progress_->a_updateOverallCoins(total);
}

void MenuScene::updateOverallUpgradesAchi(int total) {
    for (const garage::Threshold& threshold : garage::kLifetimeUpgrades) {
        if (uint32_t(total) < threshold.total || progress_->getAchievementStatus(threshold.key)) continue;
        // Completes the first reached threshold that is still open and stops, so a single call
        // pays at most one upgrade achievement. The coin counter is refreshed because the reward
        // has changed the balance.
        completeAchievementHere(threshold.key, true);
        updateCoins();
        return;
    }
}
