/*
 * Runs the garage menu as a state machine kept in state_. Button callbacks and the back key call
 * transition methods, which fade nodes in and out, switch menus on or off and set state_; work
 * that must wait for a fade is queued as a callback and reads state_ and the chosen indices when
 * it runs. update drives the physics world and picks up login, cloud sync and coin grants by
 * polling the progress store. Touch and back-key input go off during header swaps and screen
 * changes, and must be handed back by enableTouchSelector. Other screens are pushed over this one,
 * so its state is kept while they are shown.
 */
#include "game/screens/MenuScene.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "game/app/FatalStop.h"
#include "game/app/PlatformServices.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/level/LoadingScene.h"
#include "game/level/TopEffectLayer.h"
#include "game/overlays/AchievementLayer.h"
#include "game/overlays/PopUp.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/scene/WorldUnits.h"
#include "game/screens/AboutScene.h"
#include "game/screens/AchiScene.h"
#include "game/screens/DriverScene.h"
#include "game/screens/GarageTables.h"
#include "game/screens/LandscapeStrip.h"
#include "game/screens/ShopScene.h"
#include "game/vehicles/Vehicle.h"

using screen_layout::toFloat;
using world_units::kPointsPerMetre;

namespace {

double H() { return ScreenPoints::height; }
// The two heights of the world and HUD layers: with a screen 320 high, 64 normally and 192 while
// the upgrade buttons need the room below.
engine::Vec2 lowPosition() { return {0.f, toFloat(0.2 * H())}; }
engine::Vec2 raisedPosition() { return {0.f, toFloat(0.2 * H() + H() / 2.5)}; }

engine::CallFunc* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

}  // namespace

// --- creation and life cycle ------------------------------------------------------------------------

engine::Scene* MenuScene::scene() { return engine::Scene::createWith(MenuScene::create()); }

MenuScene* MenuScene::create() { return engine::create<MenuScene>(); }

bool MenuScene::init() {
    if (!engine::Layer::init()) return false;
    // Input stays off until onEnterTransitionDidFinish, so nothing can be pressed while the screen
    // is still fading in.
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    progress_ = GameManager::getSharedGameManager();
    phrases_ = LangManager::getSharedLangManager();
    initGameState();

    worldLayer_ = engine::Layer::create();
    carsBatch_ = engine::SpriteBatch::create("cars_sheet.png", 29);
    TopEffectLayer* vignette = TopEffectLayer::create();
    hudLayer_ = engine::Layer::create();
    achievementLayer_ = AchievementLayer::create();
    engine::ParticleBatch* starBatch = engine::ParticleBatch::create("particles/explosion_particles.png", 500);
    engine::ParticleSystem* starfield = engine::ParticleSystem::create("particles/starfield_particles.plist");
    engine::Sprite* moon = engine::Sprite::createWithSpriteFrameName("moon.png");
    // These parts are checked together before the first addChild, so a missing sheet or picture
    // ends init with nothing attached.
    if (!worldLayer_ || !carsBatch_ || !vignette || !hudLayer_ || !achievementLayer_ || !starBatch || !starfield ||
        !moon) {
        return false;
    }
    // Drawing order from back to front: stars -4, moon -2, world 0, vignette 1, HUD and
    // achievements 4, dialogs 5. The landscape strip's -3 counts only inside worldLayer_, where it
    // puts the strip behind the cars.
    addChild(worldLayer_, 0);
    worldLayer_->addChild(carsBatch_, 0);
    addChild(vignette, 1);
    hudLayer_->setPosition(lowPosition());
    addChild(hudLayer_, 4);
    addChild(achievementLayer_, 4);
    landscapeStrip_ = LandscapeStrip::create();
    if (!landscapeStrip_) return false;
    worldLayer_->addChild(landscapeStrip_, -3);
    starfield->setPosition(ScreenPoints::center);
    starBatch->addChild(starfield, 0);
    addChild(starBatch, -4);
    // Sets the moon a tenth of the screen in from the top left corner, measured to its edges. On a
    // 480 by 320 screen with its origin at the bottom left, a moon 40 points square is centred at
    // (68, 268).
    moon->setPosition(toFloat(ScreenPoints::tl.x + moon->contentSize().width / 2.0 + 0.1 * ScreenPoints::width),
                      toFloat(ScreenPoints::tl.y - moon->contentSize().height / 2.0 - 0.1 * H()));
    addChild(moon, -2);

    initLevelsValues();
    if (!initPhysics("levels/menu.json")) return false;
    initLevelDrawing();
    if (!initHud()) return false;
    // A grant whose process ended before its achievements were completed completes them now.
    updateOverallCoinsAchi(0);

    // Updates start only now because update uses world_ and loginSprite_ without checking them,
    // and both need the physics and HUD steps above to have succeeded.
    scheduleUpdate();
    // The delay only raises a flag through startVehicles; menuStateZero does nothing until it is
    // set.
    runAction(engine::Sequence::create({engine::DelayTime::create(kIntroDelay), call([this] { startVehicles(); })}));
    progress_->playMenuMusic();
    return true;
}

MenuScene::~MenuScene() {
    // The vehicles' sprites point at bodies of the world: they go first.
    removeAllChildren();
    world_.reset();
    engine::AudioEngine::end();
    // progress_ is null when init failed before fetching the managers, and then there is nothing
    // to give back. reset has to run before the manager is freed.
    if (progress_) {
        progress_->reset();
        GameManager::freeGameManager();
        LangManager::freeLangManager();
    }
}

void MenuScene::onEnter() {
    engine::Layer::onEnter();
    // Coins and records may have changed on a screen that was pushed over the menu, so both are
    // read again on entry.
    updateCoins();
    updateLevelStats();
}

void MenuScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Gives back the input that pushScreen or init switched off. While the sync dialog is up,
    // input is left as it is, since that dialog restores it on closing.
    if (!getChildByTag(kSyncDialogTag)) enableTouchSelector();
}

void MenuScene::update(float dt) {
    // Retries a request that enableTouchSelector had to put off; it goes through on the first
    // frame after the dialog has left the screen.
    if (inputPending_ && !getOpenDialog()) enableTouchSelector();
    // Drawing comes before the step, so it works from the body positions that the previous step
    // left.
    renderFullStep();
    world_->Step(dt, 8, 3);
    // The sprite is changed only when the login state differs from the one last shown, which also
    // catches a login that completes long after its button was pressed.
    if (progress_->getIsLoggedIn() != shownLoginState_) {
        shownLoginState_ = progress_->getIsLoggedIn();
        loginSprite_->setSpriteFrame(shownLoginState_ ? "logout_btn.png" : "login_btn.png");
    }
    if (progress_->getSyncFinished()) {
        // The flag is cleared before handling, so one finished sync is handled once.
        progress_->setSyncFinished(false);
        onSyncFinished();
    }
    // A grant counted towards the lifetime total when it was stored; what is left is its achievements.
    if (const uint32_t coins = progress_->getNewCoins(); coins != 0) {
        // Achievements come before the counter, as their rewards can add coins. The grant is
        // zeroed before the save so that it isn't handled again on the next frame.
        updateOverallCoinsAchi(0);
        updateCoins();
        progress_->setNewCoins(0);
        progress_->saveToCloud();
    }
    if (const uint32_t coins = progress_->getNewTJCoins(); coins != 0) {
        updateOverallCoinsAchi(0);
        updateCoins();
        progress_->setNewTJCoins(0);
        progress_->saveToCloud();
    }
}

void MenuScene::touchesBegan(const std::vector<engine::Touch>& touches) { engine::Layer::touchesBegan(touches); }

void MenuScene::keyBackClicked() { backCallback(this); }

// --- small pieces -------------------------------------------------------------------------------------

void MenuScene::fade(engine::Node* node, uint8_t opacity, float seconds) {
    // Stopping the node's actions also drops any callback still queued on it, such as a pending
    // rename or lock refresh. Callers rely on this when one transition overtakes another.
    node->stopAllActions();
    node->runAction(engine::FadeTo::create(seconds, opacity));
}

// One cycle takes two seconds and heads for first at once. A hidden node is therefore started with
// 255, 0 and a lit one with 0, 255, so that it changes straight away.
void MenuScene::blink(engine::Node* node, uint8_t first, uint8_t second) {
    node->stopAllActions();
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(1.f, first), engine::FadeTo::create(1.f, second)})));
}

void MenuScene::setArrowEnabled(engine::MenuItemSprite* arrow, bool enabled) { arrow->setEnabled(enabled); }

void MenuScene::enableTouchSelector() {
    // A dialog hands back the input it found when it opened; a header swap ending under it waits for it
    // to go rather than letting touches and the back key reach the menu behind the dialog.
    if (getOpenDialog()) {
        // update asks again each frame until the dialog has gone.
        inputPending_ = true;
        return;
    }
    inputPending_ = false;
    setTouchEnabled(true);
    setBackKeyEnabled(true);
}

void MenuScene::disableTouchSelector() {
    // Also cancels a postponed request; otherwise update could switch input back on in the middle
    // of a header swap.
    inputPending_ = false;
    setTouchEnabled(false);
    setBackKeyEnabled(false);
}

void MenuScene::swapHeader(const char* phrase) {
    // Input is off for the whole second of the swap, and the last callback restores it. Whoever
    // stops the label's actions before then must enable input themselves, as onSyncFinished does.
    disableTouchSelector();
    headerLabel_->stopAllActions();
    // The callback runs half a second later, so it holds its own copy of the key instead of the
    // caller's pointer.
    const std::string key = phrase;
    // The pulse starts with the new text, half a second in, so that it can be sized for that text.
    headerLabel_->runAction(
        engine::Sequence::create({engine::FadeTo::create(kFade, 0), call([this, key] {
                                      headerLabel_->setString(phrases_->getPhrase(key));
                                      pulseHeader();
                                  }),
                                  engine::FadeTo::create(kFade, 255), call([this] { enableTouchSelector(); })}));
}

void MenuScene::pulseHeader() {
    // The peak keeps the ratio of 1.25 to 0.65 whatever the resting scale: 0.65 swells to 1.25,
    // and a long text resting at 0.52 swells to 1.0. The label's earlier actions aren't stopped
    // here, so the pulse can run beside a fade.
    const float rest = headerScale();
    headerLabel_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.25f, rest * 1.25f / 0.65f), engine::ScaleTo::create(0.25f, rest)}));
}

void MenuScene::renameWithFade(void (MenuScene::*rename)()) {
    // The text changes at zero opacity, halfway through. rename reads the chosen index at that
    // moment, not when the fade was started.
    nameLabel_->stopAllActions();
    nameLabel_->runAction(
        engine::Sequence::create({engine::FadeTo::create(kFade, 0), call([this, rename] { (this->*rename)(); }),
                                  engine::FadeTo::create(kFade, 255)}));
}

void MenuScene::state2LabelSelector() { headerLabel_->setString(phrases_->getPhrase("select_vehicle")); }
void MenuScene::state3LabelSelector() { headerLabel_->setString(phrases_->getPhrase("select_level")); }
void MenuScene::state4LabelSelector() { headerLabel_->setString(phrases_->getPhrase("upgrade")); }

void MenuScene::setCarName() { nameLabel_->setString(vehicles_[size_t(vehicleIndex_)]->getName()); }
void MenuScene::setLevelName() { nameLabel_->setString(landscapeNames_[size_t(landscapeIndex_)]); }

void MenuScene::resetArrows() {
    // Both arrows stop taking presses at once, before they have faded. A single callback on the
    // next arrow is enough, since both fades last equally long and resetArrowsSelector handles the
    // pair.
    setArrowEnabled(nextArrow_, false);
    setArrowEnabled(prevArrow_, false);
    nextArrow_->stopAllActions();
    prevArrow_->stopAllActions();
    nextArrow_->runAction(
        engine::Sequence::create({engine::FadeTo::create(kFade, 0), call([this] { resetArrowsSelector(); })}));
    prevArrow_->runAction(engine::FadeTo::create(kFade, 0));
}

void MenuScene::resetArrowsSelector() {
    int index = 0;
    int last = 0;
    if (state_ == kVehicleSelection) {
        index = vehicleIndex_;
        last = kVehicleCount - 1;
    } else if (state_ == kLandscapeSelection) {
        index = landscapeIndex_;
        last = kLandscapeCount - 1;
    } else {
        // In the title and upgrade states there is nothing to page through. A callback from
        // resetArrows that arrives after such a change ends here, leaving the arrows dark and
        // disabled.
        return;
    }
    // The first entry gets only the next arrow and the last only the previous one. An arrow
    // switched off here isn't faded; resetArrows does the hiding.
    if (index != last) {
        fade(nextArrow_, 255);
        setArrowEnabled(nextArrow_, true);
    } else {
        setArrowEnabled(nextArrow_, false);
    }
    if (index != 0) {
        fade(prevArrow_, 255);
        setArrowEnabled(prevArrow_, true);
    } else {
        setArrowEnabled(prevArrow_, false);
    }
}

PopUp* MenuScene::openDialog(const std::string& text, const std::vector<engine::Menu*>& menus,
                             void (MenuScene::*accept)()) {
    PopUp* dialog = PopUp::create();
    if (!dialog) return nullptr;
    addChild(dialog, 5);
    // Without an accept method the dialog gets a null action and serves as a plain message.
    engine::FiniteTimeAction* action = accept ? call([this, accept] { (this->*accept)(); }) : nullptr;
    dialog->show(text.c_str(), menus, action);
    // Holding a reference keeps the dialog valid after it is removed, so getOpenDialog can still
    // ask whether it has a parent.
    lastDialog_ = engine::RefPtr<PopUp>(dialog);
    return dialog;
}

PopUp* MenuScene::getOpenDialog() const { return lastDialog_ && lastDialog_->parent() ? lastDialog_.get() : nullptr; }

// --- the intro ------------------------------------------------------------------------------------------

void MenuScene::startVehicles() { introStarted_ = true; }

void MenuScene::menuStateZero() {
    if (!introStarted_) return;
    Vehicle* first = vehicles_[0];
    // The speed is set again on every call until the vehicle arrives, so friction can't slow it on
    // the way. Body positions are in metres, hence the division of the screen centre.
    first->getBody()->SetLinearVelocity(b2Vec2(kIntroSpeed, 0.f));
    if (first->getBody()->GetPosition().x < ScreenPoints::center.x / kPointsPerMetre) return;

    // Clearing the flag makes the arrival below run once.
    introStarted_ = false;
    first->getBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    first->setActive(false);
    // The scaled height is what the title covers on screen; moving it that far above the top edge
    // takes it out of view.
    const double titleH = double(titleSprite_->contentSize().height) * titleSprite_->scaleY();
    titleSprite_->runAction(engine::MoveTo::create(kFade, {ScreenPoints::tm.x, toFloat(ScreenPoints::tm.y + titleH)}));
    fade(pointerArrow_, 255);
    fade(followLabel_, 255);
    fade(mainMenu_, 255);
    // The three menus become visible together, but only the main menu is enabled. From here on the
    // transitions show and hide them by opacity, and setEnabled decides which one takes presses.
    mainMenu_->setVisible(true);
    selectionMenu_->setVisible(true);
    upgradeMenu_->setVisible(true);
    mainMenu_->setEnabled(true);
    state_ = kTitle;
}

// --- transitions ------------------------------------------------------------------------------------------

void MenuScene::playCallback(engine::Ref*) {
    progress_->playClick();
    enableTouchSelector();
    headerLabel_->setString(phrases_->getPhrase("select_vehicle"));
    setCarName();
    fade(pointerArrow_, 0);
    fade(followLabel_, 0);
    fade(mainMenu_, 0);
    mainMenu_->setEnabled(false);
    fade(topBar_, 150);
    // Old actions are stopped first, then the pulse and the fade run side by side. Calling fade
    // after pulseHeader would stop the pulse.
    headerLabel_->stopAllActions();
    pulseHeader();
    headerLabel_->runAction(engine::FadeTo::create(kFade, 255));
    selectionMenu_->setEnabled(true);
    fade(selectionMenu_, 255);
    fade(coinLabel_, 255);
    fade(coinIcon_, 255);
    fade(nameLabel_, 255);
    blink(tapHint_, 255, 0);
    state_ = kVehicleSelection;
    // While a vehicle is still driving in or out, the arrows are left alone so that another change
    // can't be started on top of it.
    if (!isChangingVehicle()) resetArrowsSelector();
    resetLockState();
}

void MenuScene::backToState1Action() {
    selectionMenu_->setEnabled(false);
    // fade also cancels what these nodes had queued: a header swap, a rename or a delayed lock
    // refresh from the state being left.
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{topBar_, headerLabel_, selectionMenu_, coinLabel_, coinIcon_, nameLabel_,
                                              lockIcon_, priceLabel_, priceCoinIcon_, pickIcon_, tapHint_}) {
        fade(node, 0);
    }
    mainMenu_->setEnabled(true);
    fade(pointerArrow_, 255);
    fade(followLabel_, 255);
    fade(mainMenu_, 255);
    state_ = kTitle;
}

void MenuScene::goToState3Action() {
    swapHeader("select_level");
    renameWithFade(&MenuScene::setLevelName);
    blink(tapHint_, 0, 255);
    // state_ is set before resetArrows so that its callback, half a second on, picks the arrows
    // for landscapes.
    state_ = kLandscapeSelection;
    resetArrows();
    updateLevelStats();
    lockIcon_->stopAllActions();
    // The lock is judged again only after it has faded out, so the icon doesn't change to the
    // landscape's state in full view.
    lockIcon_->runAction(
        engine::Sequence::create({engine::FadeTo::create(kFade, 0), call([this] { resetLockState(); })}));
    fade(priceCoinIcon_, 0);
    fade(priceLabel_, 0);
    fade(pickIcon_, 0);
}

void MenuScene::backToState2Action() {
    swapHeader("select_vehicle");
    renameWithFade(&MenuScene::setCarName);
    blink(tapHint_, 0, 255);
    state_ = kVehicleSelection;
    resetArrows();
    lockIcon_->stopAllActions();
    lockIcon_->runAction(
        engine::Sequence::create({engine::FadeTo::create(kFade, 0), call([this] { resetLockState(); })}));
    // Stars and record belong to a landscape, so they go out together with the price and pick
    // marks.
    for (engine::Node* node : std::initializer_list<engine::Node*>{pickIcon_, priceCoinIcon_, priceLabel_, starIcon_,
                                                                   starCountLabel_, recordLabel_}) {
        fade(node, 0);
    }
}

void MenuScene::goToState4Action() {
    swapHeader("upgrade");
    fade(nameLabel_, 0);
    fade(tapHint_, 0);
    fade(upgradeMenu_, 255);
    for (size_t k = 0; k < 4; ++k) {
        fade(upgradeIcons_[k], 255);
        fade(upgradeLevelLabels_[k], 255);
        // A line at its top level has nothing left to buy, so its price stays hidden.
        if (upgradeLevels_[size_t(vehicleIndex_)][k] != garage::kMaxUpgradeLevel) fade(upgradePriceLabels_[k], 255);
    }
    // With state_ already at upgrades, the callback from resetArrows returns early and the arrows
    // stay out.
    state_ = kUpgrades;
    upgradeMenu_->setEnabled(true);
    resetArrows();
    for (engine::Node* node : std::initializer_list<engine::Node*>{lockIcon_, pickIcon_, priceCoinIcon_, priceLabel_,
                                                                   starIcon_, starCountLabel_, recordLabel_}) {
        fade(node, 0);
    }
    // Both layers move by the same amount, which keeps the HUD in line with the vehicles.
    for (engine::Node* layer : {worldLayer_, hudLayer_}) {
        layer->stopAllActions();
        layer->runAction(engine::MoveTo::create(kFade, raisedPosition()));
    }
    updateUpgradeLabels();
}

void MenuScene::backToState3Action() {
    swapHeader("select_level");
    renameWithFade(&MenuScene::setLevelName);
    fade(upgradeMenu_, 0);
    for (size_t k = 0; k < 4; ++k) {
        fade(upgradeIcons_[k], 0);
        fade(upgradeLevelLabels_[k], 0);
        fade(upgradePriceLabels_[k], 0);
    }
    // The hint was dark during upgrades, so the blink starts by lighting it.
    blink(tapHint_, 255, 0);
    state_ = kLandscapeSelection;
    upgradeMenu_->setEnabled(false);
    resetArrows();
    updateLevelStats();
    lockIcon_->stopAllActions();
    lockIcon_->runAction(
        engine::Sequence::create({engine::FadeTo::create(kFade, 0), call([this] { resetLockState(); })}));
    fade(pickIcon_, 0);
    fade(priceCoinIcon_, 0);
    fade(priceLabel_, 0);
    for (engine::Node* layer : {worldLayer_, hudLayer_}) {
        layer->stopAllActions();
        layer->runAction(engine::MoveTo::create(kFade, lowPosition()));
    }
}

void MenuScene::backCallback(engine::Ref*) {
    progress_->playClick();
    // Back undoes one state at a time, and only the title asks about quitting. During the intro
    // the key does nothing.
    switch (state_) {
        case kTitle: openDialog(phrases_->getPhrase("msg_quit"), {mainMenu_}, &MenuScene::quitSelector); break;
        case kVehicleSelection: backToState1Action(); break;
        case kLandscapeSelection: backToState2Action(); break;
        case kUpgrades: backToState3Action(); break;
        default: break;
    }
}

void MenuScene::quitSelector() { engine::Director::getInstance().end(); }

void MenuScene::onSyncFinished() {
    updateCoins();
    updateLevelStats();
    // Ownership and upgrade levels are cached, so they are loaded again from the synced progress
    // before the labels that use them.
    initGameState();
    updateUpgradeLabels();
    // Walks back through each state in between, so that each transition undoes its own part: from
    // upgrades, the first step lowers the layers and disables the upgrade menu, and the last
    // enables the main menu. The calls share one frame, so on nodes they have in common the last
    // fade wins.
    if (state_ == kUpgrades) {
        backToState3Action();
        backToState2Action();
        backToState1Action();
    } else if (state_ == kLandscapeSelection) {
        backToState2Action();
        backToState1Action();
    } else if (state_ == kVehicleSelection) {
        backToState1Action();
    }
    // The swaps above switched input off; the dialog hands back what it finds, and input belongs on once
    // the player has closed it.
    enableTouchSelector();
    if (PopUp* dialog = PopUp::create()) {
        // onEnterTransitionDidFinish looks for this tag before it touches input.
        dialog->setTag(kSyncDialogTag);
        addChild(dialog, 5);
        dialog->show(phrases_->getPhrase("cloud_data_downloaded"), {mainMenu_}, nullptr);
        lastDialog_ = engine::RefPtr<PopUp>(dialog);
    }
}

// --- title-state buttons ----------------------------------------------------------------------------------

void MenuScene::soundCallback(engine::Ref*) {
    const bool wasOn = progress_->isSoundEnabled();
    progress_->setSound(!wasOn);
    soundSprite_->setSpriteFrame(wasOn ? "menu_sound_off.png" : "menu_sound_on.png");
}

void MenuScene::flagCallback(engine::Ref*) {
    progress_->playClick();
    phrases_->switchLang();
    flagSprite_->setSpriteFrame(phrases_->getFlagName());
    // Vehicles and landscapeNames_ hold translated copies, so both are refilled after the switch.
    // The header and name label aren't touched, since playCallback sets them afresh in the current
    // language.
    for (int id = 0; id < kVehicleCount; ++id) {
        vehicles_[size_t(id)]->setName(phrases_->getPhrase(vehicle_catalogue::kind(id).namePhrase));
    }
    landscapeNames_.clear();
    for (int id = 0; id < kLandscapeCount; ++id)
        landscapeNames_.emplace_back(phrases_->getPhrase(landscape_catalogue::kind(id).namePhrase));
    tapHint_->setString(phrases_->getPhrase("tap_to_pick"));
    placeTapHint();
    followLabel_->setString(phrases_->getPhrase("follow"));
}

void MenuScene::fbLogCallback(engine::Ref*) {
    // The dialog only starts the login or logout; the button's picture follows when update sees
    // the state change.
    if (progress_->getIsLoggedIn()) {
        openDialog(phrases_->getPhrase("fb_logout"), {mainMenu_}, &MenuScene::logoutSelector);
    } else {
        openDialog(phrases_->getPhrase("fb_login"), {mainMenu_}, &MenuScene::loginSelector);
    }
}

void MenuScene::loginSelector() { progress_->login(); }
void MenuScene::logoutSelector() { progress_->logout(); }

void MenuScene::fbCallback(engine::Ref*) { PlatformServices::goToFacebook(); }
void MenuScene::ttCallback(engine::Ref*) { PlatformServices::goToTwitter(); }

void MenuScene::ostrelCallback(engine::Ref*) {
    progress_->playClick();
    PlatformServices::goToGamesPage();
}

void MenuScene::rankCallback(engine::Ref*) {
    progress_->playClick();
    PlatformServices::showLeaderboards();
}

void MenuScene::shopCallback(engine::Ref*) {
    progress_->playClick();
    goToShopScene();
}

void MenuScene::achiCallback(engine::Ref*) {
    progress_->playClick();
    goToAchiScene();
}

void MenuScene::driverCallback(engine::Ref*) {
    progress_->playClick();
    goToDriverScene();
}

void MenuScene::infoCallback(engine::Ref*) {
    progress_->playClick();
    goToAboutScene();
}

void MenuScene::startGameCallback(engine::Ref*) {
    progress_->playClick();
    goToLoadingScene();
}

void MenuScene::nextCallback(engine::Ref*) {
    // The same arrows serve vehicles and landscapes; in other states a press is ignored.
    if (state_ == kVehicleSelection) nextCar();
    else if (state_ == kLandscapeSelection) nextLevel();
}

void MenuScene::prevCallback(engine::Ref*) {
    if (state_ == kVehicleSelection) prevCar();
    else if (state_ == kLandscapeSelection) prevLevel();
}

// --- navigation -------------------------------------------------------------------------------------------

void MenuScene::pushScreen(engine::Scene* screen, std::string_view name) {
    // The name is used only when the screen is null, to say what could not be built.
    if (!screen) {
        fatal_stop::stopGame(name);
        return;
    }
    // Switched off before the fade begins, so a second press can't push another screen.
    // onEnterTransitionDidFinish switches input on again when the menu returns.
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    engine::Director::getInstance().pushScene(engine::TransitionFade::create(kScreenFade, screen));
}

void MenuScene::goToShopScene() { pushScreen(ShopScene::scene(), "the shop"); }

void MenuScene::goToAchiScene() { pushScreen(AchiScene::scene(), "the achievements"); }

void MenuScene::goToDriverScene() { pushScreen(DriverScene::scene(), "the drivers"); }

void MenuScene::goToAboutScene() { pushScreen(AboutScene::scene(), "the about screen"); }

void MenuScene::goToLoadingScene() {
    progress_->stopMusic();
    // Both choices are stored before LoadingScene::scene() is called, so anything that reads them
    // while the level loads finds the current selection.
    progress_->setActiveLevelID(landscapeIndex_);
    progress_->setActiveVehicleID(vehicleIndex_);
    pushScreen(LoadingScene::scene(), "the loading screen");
}
