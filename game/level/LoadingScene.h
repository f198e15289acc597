#pragma once
// The black screen between the menu and a run: loads the chosen landscape's sheets one item per tick,
// then fades to the game scene.

#include <cstdint>

#include "engine/core/ColorLayer.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

class LoadingScene : public engine::ColorLayer {
public:
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kDelayBeforeGame = 0.5f;
    static constexpr float kFadeSeconds = 1.f;

    // An autoreleased scene holding a new loading layer.
    static engine::Scene* scene();
    static LoadingScene* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // Replaces this scene with the run, unless it is already leaving (popped before it finished): the
    // replace would otherwise hit whatever scene is shown by then.
    void goToGame();

    int getTickCount() const { return ticks_; }
    int64_t getStartTimeMs() const { return startTimeMs_; }
    engine::Label* getLabel() const { return label_; }

protected:
    friend struct engine::Creation;
    LoadingScene() = default;

private:
    // Loads the item of the current tick; true on the tick that finishes.
    bool loadForestTick();
    bool loadCityTick();
    bool loadPlanetTick();
    bool loadMountainsTick();
    void tick(bool (LoadingScene::*load)());

    engine::Label* label_ = nullptr;
    int ticks_ = 0;
    int64_t startTimeMs_ = 0;
    bool leaving_ = false;
};
