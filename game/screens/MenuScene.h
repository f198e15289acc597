#pragma once
// The main menu and garage: the root scene under every other screen. A small live physics world shows
// the vehicles driving in and out over a sliding landscape strip, under a layer of buttons that follows
// five states: intro, title, vehicle selection, landscape selection and upgrades. Purchases and upgrades
// are written through the progress store at once; the menu keeps only caches of them.
//
// MenuScene.cpp holds the life cycle, the states and the navigation; MenuSceneHud.cpp builds the screen
// elements; MenuSceneGarage.cpp the showcase, the swipes and taps, prices, purchases and achievements.

#include <box2d/box2d.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/scene/b2dJson.h"

namespace engine {
class ColorLayer;
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class Scene;
class Sprite;
class SpriteBatch;
}  // namespace engine
class AchievementLayer;
class GameManager;
class GroundLayer;
class LandscapeStrip;
class LangManager;
class PopUp;
class Vehicle;

class MenuScene : public engine::Layer {
public:
    enum State { kIntro = 0, kTitle = 1, kVehicleSelection = 2, kLandscapeSelection = 3, kUpgrades = 4 };
    static constexpr int kVehicleCount = vehicle_catalogue::kKindCount;
    static constexpr int kLandscapeCount = landscape_catalogue::kKindCount;
    static constexpr int kSyncDialogTag = 150;
    static constexpr int kSwipeThreshold = 30;  // points; a move of exactly this much is a tap
    static constexpr float kFade = 0.5f;
    static constexpr float kScreenFade = 1.f;
    static constexpr float kIntroDelay = 2.f;
    static constexpr float kDriveSpeed = 20.f;  // m/s of a vehicle change
    static constexpr float kIntroSpeed = 5.f;
    static constexpr float kTopBarHeight = 40.f;
    static constexpr uint8_t kPickOpacity = 175;

    static engine::Scene* scene();
    static MenuScene* create();
    ~MenuScene() override;

    bool init() override;
    // False when a picture or the font it needs is missing.
    bool initHud();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    // --- states and transitions
    void enableTouchSelector();
    void disableTouchSelector();
    void state2LabelSelector();
    void state3LabelSelector();
    void state4LabelSelector();
    void setCarName();
    void setLevelName();
    void resetArrows();
    void resetArrowsSelector();
    void startVehicles();
    void menuStateZero();
    void goToState3Action();
    void goToState4Action();
    void backToState1Action();
    void backToState2Action();
    void backToState3Action();
    void onSyncFinished();

    // --- buttons (the sender is ignored)
    void playCallback(engine::Ref* sender);
    void backCallback(engine::Ref* sender);
    void soundCallback(engine::Ref* sender);
    void flagCallback(engine::Ref* sender);
    void fbLogCallback(engine::Ref* sender);
    void fbCallback(engine::Ref* sender);
    void ttCallback(engine::Ref* sender);
    void ostrelCallback(engine::Ref* sender);
    void rankCallback(engine::Ref* sender);
    void shopCallback(engine::Ref* sender);
    void achiCallback(engine::Ref* sender);
    void driverCallback(engine::Ref* sender);
    void infoCallback(engine::Ref* sender);
    void startGameCallback(engine::Ref* sender);
    void nextCallback(engine::Ref* sender);
    void prevCallback(engine::Ref* sender);
    void engineCallback(engine::Ref* sender);
    void suspCallback(engine::Ref* sender);
    void tiresCallback(engine::Ref* sender);
    void awdCallback(engine::Ref* sender);
    void loginSelector();
    void logoutSelector();
    void quitSelector();

    // --- navigation
    void goToShopScene();
    void goToAchiScene();
    void goToDriverScene();
    void goToAboutScene();
    void goToLoadingScene();

    // --- garage
    void initGameState();
    void initLevelsValues();
    bool initPhysics(const std::string& file);
    void initVehicles();
    void initLevelDrawing();
    void initBackground();
    void renderFullStep();
    void menuStateTwo();
    void nextCar();
    void prevCar();
    void nextLevel();
    void prevLevel();
    void resetLockState();
    void updatePrice();
    void updateCoins();
    void updateLevelStats();
    void updateUpgradeLabels();
    void buyVehicle();
    void buyVehicleSelector();
    void buyLevel();
    void buyLevelSelector();
    void upgradeVehicle();
    // Adds amount to the lifetime coins, completing the achievements the total reaches (each with its
    // reward, which counts too); 0 completes only what the stored total has reached already.
    void updateOverallCoinsAchi(uint32_t amount);
    void updateOverallUpgradesAchi(int total);

protected:
    friend struct engine::Creation;
    MenuScene() = default;

private:
    // Tests read the menu through a probe of their own (tests/game/screens/MenuSceneProbe.h).
    friend struct MenuSceneProbe;

    bool isChangingVehicle() const { return movingToNext_ || movingToPrevious_; }
    bool isVehicleOwned(int id) const { return ownedVehicles_.test(static_cast<size_t>(id)); }
    bool isLandscapeOwned(int id) const { return ownedLandscapes_.test(static_cast<size_t>(id)); }
    // The dialog opened last by the menu, while it is still on screen.
    PopUp* getOpenDialog() const;

    // Fades, blinks and the header swap, each stopping what the node ran before.
    static void fade(engine::Node* node, uint8_t opacity, float seconds = kFade);
    static void blink(engine::Node* node, uint8_t first, uint8_t second);
    static void setArrowEnabled(engine::MenuItemSprite* arrow, bool enabled);
    void swapHeader(const char* phrase);
    // The header's resting scale: 0.65, less when its text would reach the bar's buttons.
    float headerScale() const;
    void pulseHeader();
    void renameWithFade(void (MenuScene::*rename)());
    // Null (the screen could not be built) stops the game with the message naming the file.
    void pushScreen(engine::Scene* screen, std::string_view name);
    PopUp* openDialog(const std::string& text, const std::vector<engine::Menu*>& menus, void (MenuScene::*accept)());
    bool buildTitleElements();
    bool buildTopBar();
    bool buildSelectionElements();
    bool buildUpgradeElements();
    bool finishHud();
    void placeTapHint();
    void placeCoinCounter();
    void placePriceLabel();
    void upgradeLineCallback(int line);
    void completeAchievementHere(const char* key, bool countTowardsLifetime);
    static void driveVehicle(Vehicle* vehicle, float speed);

    int state_ = kIntro;
    bool shownLoginState_ = false;
    std::bitset<kVehicleCount> ownedVehicles_;
    std::bitset<kLandscapeCount> ownedLandscapes_;
    std::array<std::array<int, 4>, kVehicleCount> upgradeLevels_{};
    int pendingUpgradeLine_ = 0;
    int pendingUpgradeCost_ = 0;
    AchievementLayer* achievementLayer_ = nullptr;
    std::array<Vehicle*, kVehicleCount> vehicles_{};
    std::array<long, kLandscapeCount> landscapePrices_{};
    std::vector<std::string> landscapeNames_;
    GameManager* progress_ = nullptr;
    LangManager* phrases_ = nullptr;
    std::unique_ptr<b2World> world_;
    b2dJson sceneLoader_;

    engine::Node* worldLayer_ = nullptr;
    engine::Node* hudLayer_ = nullptr;
    engine::SpriteBatch* carsBatch_ = nullptr;
    GroundLayer* groundLayer_ = nullptr;
    LandscapeStrip* landscapeStrip_ = nullptr;

    engine::Menu* mainMenu_ = nullptr;
    engine::MenuItemSprite* playButton_ = nullptr;
    engine::MenuItemSprite* secondSocialButton_ = nullptr;
    engine::MenuItemSprite* loginButton_ = nullptr;
    engine::Sprite* loginSprite_ = nullptr;
    engine::Sprite* flagSprite_ = nullptr;
    engine::Sprite* pointerArrow_ = nullptr;
    engine::Label* followLabel_ = nullptr;
    engine::Sprite* titleSprite_ = nullptr;
    engine::ColorLayer* topBar_ = nullptr;
    engine::Label* headerLabel_ = nullptr;
    engine::Menu* selectionMenu_ = nullptr;
    engine::MenuItemSprite* backButton_ = nullptr;
    engine::MenuItemSprite* driverButton_ = nullptr;
    engine::Sprite* soundSprite_ = nullptr;
    engine::MenuItemSprite* nextArrow_ = nullptr;
    engine::MenuItemSprite* prevArrow_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
    engine::Sprite* coinIcon_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* tapHint_ = nullptr;
    engine::Sprite* lockIcon_ = nullptr;
    engine::Sprite* pickIcon_ = nullptr;
    engine::Sprite* priceCoinIcon_ = nullptr;
    engine::Label* priceLabel_ = nullptr;
    engine::Label* recordLabel_ = nullptr;
    engine::Sprite* starIcon_ = nullptr;
    engine::Label* starCountLabel_ = nullptr;
    engine::Menu* upgradeMenu_ = nullptr;
    std::array<engine::MenuItemSprite*, 4> upgradeButtons_{};
    engine::MenuItemSprite* startButton_ = nullptr;
    std::array<engine::Sprite*, 4> upgradeIcons_{};
    std::array<engine::Label*, 4> upgradeLevelLabels_{};
    std::array<engine::Label*, 4> upgradePriceLabels_{};
    engine::RefPtr<PopUp> lastDialog_;

    bool inputPending_ = false;  // to be switched on once the open dialog has gone
    bool introStarted_ = false;
    bool movingToNext_ = false;
    bool movingToPrevious_ = false;
    int vehicleIndex_ = 0;
    int landscapeIndex_ = 0;
};
