#pragma once
// The pause overlay: freezes the level (every descendant's callbacks and actions), silences the music
// and effects, and offers resume, restart and exit. Its own animations run although it lives inside
// the frozen subtree: they start after the freeze.

#include <functional>

#include "engine/core/ColorLayer.h"

namespace engine {
class Menu;
class MenuItem;
}  // namespace engine
class GameManager;

class PauseLayer : public engine::ColorLayer {
public:
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kCloseSeconds = 0.2f;

    static PauseLayer* create();
    bool init() override;

    // Freezes node (the level) and opens the overlay.
    void show(engine::Node* node);
    // Closes the overlay and resumes the frozen node once the closing animation is over.
    void hide();
    // True from the end of the opening until the end of the closing.
    bool getIsPaused() const { return isPaused_; }
    // What the restart button does once the overlay has let go of the run: the level supplies it, since
    // only the level knows how to build its successor. Without one the button only leaves the run.
    void setRestartAction(std::function<void()> action) { restartAction_ = std::move(action); }

    void playCallback(engine::Ref* sender);
    void restartCallback(engine::Ref* sender);
    void exitCallback(engine::Ref* sender);

    engine::Menu* getButtonMenu() const { return buttonMenu_; }
    engine::MenuItem* getPlayItem() const { return playItem_; }
    engine::MenuItem* getRestartItem() const { return restartItem_; }
    engine::MenuItem* getExitItem() const { return exitItem_; }
    engine::ColorLayer* getPanel() const { return panel_; }

protected:
    friend struct engine::Creation;
    PauseLayer() = default;

private:
    void setPausedSelector();
    void hideAndDisableSelector();
    void leaveRun();
    void setPausedNodeBackKey(bool enabled);

    engine::Node* pausedNode_ = nullptr;
    engine::MenuItem* playItem_ = nullptr;
    engine::MenuItem* restartItem_ = nullptr;
    engine::MenuItem* exitItem_ = nullptr;
    engine::ColorLayer* panel_ = nullptr;
    engine::ColorLayer* borderTop_ = nullptr;
    engine::ColorLayer* borderBottom_ = nullptr;
    engine::ColorLayer* borderLeft_ = nullptr;
    engine::ColorLayer* borderRight_ = nullptr;
    engine::Menu* buttonMenu_ = nullptr;
    bool isPaused_ = false;
    GameManager* gameManager_ = nullptr;
    std::function<void()> restartAction_;
};
