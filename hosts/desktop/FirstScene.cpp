#include "hosts/desktop/FirstScene.h"

#include "engine/platform/Platform.h"
#include "hosts/desktop/RunShortcut.h"
#include "hosts/desktop/demo/DemoScene.h"

namespace host {

void startFirstScene(const HostOptions& options) {
    if (options.demo) {
        runDemoScene(options.frameWidth, options.frameHeight);
        return;
    }
    // The game's own start, as every host runs it.
    if (const auto& launchGame = engine::Platform::registeredLauncher()) launchGame();
    if (options.runLevel && options.runVehicle) startStraightIntoRun(*options.runLevel, *options.runVehicle);
}

}  // namespace host
