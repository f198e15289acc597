/*
 * Sends the back button and the back key down one path: a click, input off, then the faded pop.
 */
#include "game/screens/InfoScreen.h"

#include "engine/core/Director.h"
#include "game/progress/GameManager.h"

void InfoScreen::backCallback(engine::MenuItem*) {
    GameManager::getSharedGameManager()->playClick();
    goToMenu();
}

void InfoScreen::keyBackClicked() { backCallback(nullptr); }

void InfoScreen::goToMenu() {
    setTouchEnabled(false);
    // Keeps a second press during the fade from popping again.
    setBackKeyEnabled(false);
    engine::Director::getInstance().popSceneWithFade(kFadeSeconds);
}

void InfoScreen::onEnterTransitionDidFinish() {
    engine::ColorLayer::onEnterTransitionDidFinish();
    setBackKeyEnabled(true);
}
