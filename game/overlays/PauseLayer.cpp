/*
 * Builds a hidden panel and three buttons at scale zero and grows them over a level that it
 * freezes. Opening stops the level's tree first and starts its own animations second; the end of
 * the panel's animation marks the pause as complete. Closing runs the other way: the shrink comes
 * first, and only its last step thaws the tree and gives the HUD its pause button back. Restart
 * and exit skip the closing animation and go through leaveRun.
 */
#include "game/overlays/PauseLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/OverlayFrame.h"
#include "game/overlays/UiLayer.h"
#include "game/progress/GameManager.h"

namespace {

constexpr float kPanelWidth = 320.f;
constexpr float kPanelHeight = 120.f;
constexpr float kButtonInset = 20.f;
constexpr float kLeaveFadeSeconds = 1.f;

// Visits the node before its children, depth first. The step runs while the child lists are being
// walked, so it must not add or remove nodes.
void forEachInTree(engine::Node* node, void (engine::Node::*step)()) {
    (node->*step)();
    for (engine::Node* child : node->children()) forEachInTree(child, step);
}

}  // namespace

PauseLayer* PauseLayer::create() { return engine::create<PauseLayer>(); }

bool PauseLayer::init() {
    if (!initWithColor({0, 0, 0, 150})) return false;
    gameManager_ = GameManager::getSharedGameManager();
    setVisible(false);

    OverlayFrame frame = OverlayFrame::create({kPanelWidth, kPanelHeight});
    if (!frame.box) return false;
    panel_ = frame.box;
    borderTop_ = frame.top;
    borderBottom_ = frame.bottom;
    borderLeft_ = frame.left;
    borderRight_ = frame.right;
    panel_->setPosition(ScreenPoints::center);
    panel_->setScale(0.f);
    addChild(panel_, 0);

    playItem_ = engine::MenuItemSprite::createWithSpriteFrameNames(
        "play_btn.png", "play_btn_clicked.png", {}, [this](engine::MenuItem* item) { playCallback(item); });
    restartItem_ = engine::MenuItemSprite::createWithSpriteFrameNames(
        "restart_btn.png", "restart_btn_clicked.png", {}, [this](engine::MenuItem* item) { restartCallback(item); });
    exitItem_ = engine::MenuItemSprite::createWithSpriteFrameNames(
        "exit_btn.png", "exit_btn_clicked.png", {}, [this](engine::MenuItem* item) { exitCallback(item); });
    if (!playItem_ || !restartItem_ || !exitItem_) return false;

    const engine::Vec2 c = ScreenPoints::center;
    const engine::Size play = playItem_->contentSize();
    const engine::Size restart = restartItem_->contentSize();
    const engine::Size exit = exitItem_->contentSize();
    // The buttons are placed in screen coordinates, not the panel's: the panel's left edge is 160
    // points left of the centre, so this button's left edge lies 20 points inside it. The other
    // two continue the row with 20-point gaps.
    playItem_->setPosition(c.x - kPanelWidth / 2 + play.width / 2 + kButtonInset,
                           c.y + kPanelHeight / 2 - play.height / 2 - kButtonInset);
    restartItem_->setPosition(playItem_->position().x + play.width / 2 + restart.width / 2 + kButtonInset,
                              playItem_->position().y);
    exitItem_->setPosition(restartItem_->position().x + restart.width / 2 + exit.width / 2 + kButtonInset,
                           playItem_->position().y);

    buttonMenu_ = engine::Menu::create({playItem_, restartItem_, exitItem_});
    // Screen-sized and pivoting on the screen's centre, so that the buttons grow out of the panel.
    buttonMenu_->setContentSize(contentSize());
    buttonMenu_->setAnchorPoint({0.5f, 0.5f});
    buttonMenu_->setIgnoreAnchorPointForPosition(true);
    buttonMenu_->setPosition(0.f, 0.f);
    buttonMenu_->setScale(0.f);
    buttonMenu_->setEnabled(false);
    addChild(buttonMenu_, 1);
    return true;
}

// Does nothing when the paused node is null or is not a layer, since the cast then yields null.
void PauseLayer::setPausedNodeBackKey(bool enabled) {
    if (auto* layer = dynamic_cast<engine::Layer*>(pausedNode_)) layer->setBackKeyEnabled(enabled);
}

void PauseLayer::show(engine::Node* node) {
    if (!node) return;
    gameManager_->setIsPaused(true);
    engine::AudioEngine::shared().pauseMusic();
    engine::AudioEngine::shared().pauseAllEffects();

    pausedNode_ = node;
    // The back key stays off while the overlay opens, so a press cannot reach the level's handler
    // halfway through the animation.
    setPausedNodeBackKey(false);
    forEachInTree(pausedNode_, &engine::Node::pauseSchedulerAndActions);

    setVisible(true);
    buttonMenu_->setEnabled(true);

    // Started after the freeze, so they run inside the frozen level.
    panel_->stopAllActions();
    buttonMenu_->stopAllActions();
    // Overshoots to 1.2 and settles at 1 after 0.2 + 0.1 = 0.3 seconds; only then does the overlay
    // count as paused.
    panel_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 1.f),
                                                engine::CallFunc::create(this, [this] { setPausedSelector(); })}));
    buttonMenu_->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.25f), engine::ScaleTo::create(0.1f, 1.f)}));
}

// Hands the back key to the level again while its tree is still frozen, so a press during the
// pause goes to the level's own handler.
void PauseLayer::setPausedSelector() {
    setPausedNodeBackKey(true);
    isPaused_ = true;
}

void PauseLayer::hide() {
    if (!pausedNode_) return;
    gameManager_->setIsPaused(false);
    engine::AudioEngine::shared().resumeMusic();
    engine::AudioEngine::shared().resumeAllEffects();
    gameManager_->setWasInBG(false);

    // Back key and buttons go off before the shrink starts, so no second request arrives while the
    // overlay is closing.
    setPausedNodeBackKey(false);
    buttonMenu_->setEnabled(false);

    panel_->stopAllActions();
    buttonMenu_->stopAllActions();
    panel_->runAction(engine::ScaleTo::create(0.2f, 0.f));
    buttonMenu_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 0.f), engine::CallFunc::create(this, [this] { hideAndDisableSelector(); })}));
}

// Last step of the closing animation. The level has stayed frozen until here, so play does not
// continue behind a shrinking panel.
void PauseLayer::hideAndDisableSelector() {
    setVisible(false);
    if (pausedNode_) forEachInTree(pausedNode_, &engine::Node::resumeSchedulerAndActions);
    if (auto* hud = dynamic_cast<UiLayer*>(parent())) hud->enableMenuItems();
    if (parent()) {
        isPaused_ = false;
        setPausedNodeBackKey(true);
    }
}

void PauseLayer::playCallback(engine::Ref*) {
    gameManager_->playClick();
    hide();
}

// Clears the global pause flag but leaves the tree frozen, since the run is about to be dropped.
// Disabling the buttons keeps a second tap from starting another restart or exit.
void PauseLayer::leaveRun() {
    gameManager_->setIsPaused(false);
    setPausedNodeBackKey(false);
    for (engine::MenuItem* item : {playItem_, restartItem_, exitItem_}) item->setEnabled(false);
}

void PauseLayer::restartCallback(engine::Ref*) {
    gameManager_->playClick();
    gameManager_->stopMusic();
    leaveRun();
    // Called last, when input is already off and the pause flag is clear.
    if (restartAction_) restartAction_();
}

void PauseLayer::exitCallback(engine::Ref*) {
    gameManager_->playClick();
    gameManager_->stopMusic();
    gameManager_->playMenuMusic();
    leaveRun();
    engine::Director::getInstance().popSceneWithFade(kLeaveFadeSeconds);
}
