/*
 * Opens the menu's private state to tests as a set of read-only accessors. A probe is a thin view
 * that holds a reference to a live menu, and each accessor reads the menu's member at the moment
 * of the call, so values are current and nothing is copied ahead of time. The probe functions
 * build one on the spot from a plain pointer or from a counted one. The elements come back as
 * plain pointers that can be changed through, although the menu itself is held as const.
 */
#pragma once
// What tests and screenshots read of the menu: its state, caches and screen elements, through the friend
// the menu declares for them, so that none of it is part of the menu's own interface.

#include <string>

#include "engine/core/Ref.h"
#include "game/screens/MenuScene.h"

// The name has to match the friend that the menu declares, since that friendship is what allows
// the access to its private members.
struct MenuSceneProbe {
    // A reference and not a counted pointer: a probe does not keep the menu alive and must not be
    // used after the menu is gone.
    const MenuScene& menu;

    int getState() const { return menu.state_; }
    int getVehicleIndex() const { return menu.vehicleIndex_; }
    int getLandscapeIndex() const { return menu.landscapeIndex_; }
    bool isChangingVehicle() const { return menu.isChangingVehicle(); }
    bool isVehicleOwned(int id) const { return menu.isVehicleOwned(id); }
    bool isLandscapeOwned(int id) const { return menu.isLandscapeOwned(id); }
    // Both indices are converted and used as they come, without a range check here, so a negative
    // or too large value from a test is an error of the test.
    int getUpgradeLevel(int vehicle, int line) const { return menu.upgradeLevels_[size_t(vehicle)][size_t(line)]; }
    int getPendingUpgradeLine() const { return menu.pendingUpgradeLine_; }
    int getPendingUpgradeCost() const { return menu.pendingUpgradeCost_; }
    const std::string& getLandscapeName(int id) const { return menu.landscapeNames_[size_t(id)]; }
    Vehicle* getVehicle(int id) const { return menu.vehicles_[size_t(id)]; }
    // Ownership stays with the menu; the world is gone when the menu lets go of it.
    b2World* getWorld() const { return menu.world_.get(); }
    AchievementLayer* getAchievementLayer() const { return menu.achievementLayer_; }
    LandscapeStrip* getLandscapeStrip() const { return menu.landscapeStrip_; }
    engine::Node* getWorldLayer() const { return menu.worldLayer_; }
    engine::Node* getHudLayer() const { return menu.hudLayer_; }
    engine::Menu* getMainMenu() const { return menu.mainMenu_; }
    engine::Menu* getSelectionMenu() const { return menu.selectionMenu_; }
    engine::Menu* getUpgradeMenu() const { return menu.upgradeMenu_; }
    engine::MenuItemSprite* getNextArrow() const { return menu.nextArrow_; }
    engine::MenuItemSprite* getPrevArrow() const { return menu.prevArrow_; }
    engine::Sprite* getLoginSprite() const { return menu.loginSprite_; }
    engine::Sprite* getFlagSprite() const { return menu.flagSprite_; }
    engine::Sprite* getSoundSprite() const { return menu.soundSprite_; }
    engine::Sprite* getTitleSprite() const { return menu.titleSprite_; }
    engine::ColorLayer* getTopBar() const { return menu.topBar_; }
    engine::Label* getHeaderLabel() const { return menu.headerLabel_; }
    engine::Label* getNameLabel() const { return menu.nameLabel_; }
    engine::Label* getTapHint() const { return menu.tapHint_; }
    engine::Label* getFollowLabel() const { return menu.followLabel_; }
    engine::Label* getCoinLabel() const { return menu.coinLabel_; }
    engine::Sprite* getCoinIcon() const { return menu.coinIcon_; }
    engine::Sprite* getLockIcon() const { return menu.lockIcon_; }
    engine::Sprite* getPickIcon() const { return menu.pickIcon_; }
    engine::Sprite* getPriceCoinIcon() const { return menu.priceCoinIcon_; }
    engine::Label* getPriceLabel() const { return menu.priceLabel_; }
    engine::Label* getRecordLabel() const { return menu.recordLabel_; }
    engine::Sprite* getStarIcon() const { return menu.starIcon_; }
    engine::Label* getStarCountLabel() const { return menu.starCountLabel_; }
    engine::MenuItemSprite* getUpgradeButton(int line) const { return menu.upgradeButtons_[size_t(line)]; }
    engine::Label* getUpgradeLevelLabel(int line) const { return menu.upgradeLevelLabels_[size_t(line)]; }
    engine::Label* getUpgradePriceLabel(int line) const { return menu.upgradePriceLabels_[size_t(line)]; }
    // Null when no dialog is open, which is how tests check that a press opened nothing.
    PopUp* getOpenDialog() const { return menu.getOpenDialog(); }
};

// The pointer is followed at once, so it must not be null; tests assert on the menu before they
// probe it.
inline MenuSceneProbe probe(const MenuScene* menu) { return {*menu}; }
// Lets a fixture pass the counted pointer it holds directly; the probe takes no count of its own.
inline MenuSceneProbe probe(const engine::RefPtr<MenuScene>& menu) { return {*menu}; }
