#pragma once
// The first screen: the maker's logo on white with a turning gear while the shared sheets, textures and
// sounds load one item per tick; then the main menu fades in. Shown once per process.

#include "engine/core/ColorLayer.h"

namespace engine {
class Scene;
}

class SplashScene : public engine::ColorLayer {
public:
    static constexpr float kTickSeconds = 0.2f;
    static constexpr float kWaitBeforeMenu = 2.f;
    static constexpr float kFadeSeconds = 1.f;
    static constexpr int kLastLoadStep = 9;
    static constexpr const char* kLogoFile = "ostrel_logo.png";
    static constexpr const char* kGearFile = "loading_gear.png";

    static engine::Scene* scene();
    static SplashScene* create();
    bool init() override;
    // One loading step per call; the time argument is not used.
    void loadTick(float dt);
    void goToMenu();
    int getLoadStep() const { return loadStep_; }
    ~SplashScene() override;

protected:
    friend struct engine::Creation;
    SplashScene() = default;

private:
    int loadStep_ = 0;
};
