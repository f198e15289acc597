#pragma once
// The game's answer to the application's lifecycle: sets up the display and runs the first scene at
// launch, and pauses or resumes the engine and the audio around the background.

#include "engine/core/Application.h"

namespace engine {
class Director;
}

class AppDelegate : public engine::Application {
public:
    static constexpr float kDesignWidth = 480.f;
    static constexpr float kDesignHeight = 320.f;
    // Frames up to this many pixels wide use the 1x art.
    static constexpr float kSmallFrameMaxWidth = 640.f;
    static constexpr double kFrameInterval = 1.0 / 60.0;
    // Names the default writable folder (the store's) on hosts that give no folder of their own; the
    // library tells the engine as it loads.
    static constexpr const char* kApplicationName = "ridgefall";

    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Design resolution, screen points, asset folder and content scale for the director's frame size.
    static void setupResolution(engine::Director& director);
};
