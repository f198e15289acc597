#pragma once
// What the screens pushed over the main menu (achievements, driver profile, credits, coin offers) share:
// the back key switches on once the entry fade is over, and leaving switches input off and pops back to
// the menu through a one-second fade.

#include "engine/core/ColorLayer.h"

namespace engine {
class MenuItem;
}

class InfoScreen : public engine::ColorLayer {
public:
    static constexpr float kFadeSeconds = 1.f;

    // The back button: a click, then back to the menu.
    void backCallback(engine::MenuItem* sender);
    void keyBackClicked() override;
    void goToMenu();

    void onEnterTransitionDidFinish() override;

protected:
    InfoScreen() = default;
};
