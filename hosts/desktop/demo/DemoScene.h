#pragma once
// The engine demo the host shows while the game does not start itself: sprites, a sprite batch, labels
// in the three alignments, a particle system, a menu with a sound, a scroll view, and a touch marker and
// back-key counter so that input can be seen at work.

#include <string>

#include "engine/core/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace host {

// Sets up the display and search paths the way the game does, then runs the demo as the first scene.
void runDemoScene(int frameWidth, int frameHeight);

class DemoLayer : public engine::Layer {
public:
    static DemoLayer* create();
    bool init() override;
    void onEnter() override;

    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void touchesMoved(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    std::string className() const override { return "DemoLayer"; }

    // The folder beside the executable that make_demo_assets fills.
    static std::string assetFolder();
    static constexpr const char* kFont = "demo_font.fnt";
    static constexpr const char* kSound = "demo_click.ogg";

private:
    friend struct engine::Creation;
    DemoLayer() = default;
    void addBackdrop();
    void addTitleAndAlignments();
    void addBatch();
    void addSprites();
    void addParticles();
    void addMenu();
    void addScrollList();
    void showStatus(const std::string& text);
    static void logAction(const char* action);

    engine::Label* status_ = nullptr;
    engine::Sprite* marker_ = nullptr;
    int presses_ = 0;
    int backs_ = 0;
};

}  // namespace host
