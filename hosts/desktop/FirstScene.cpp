#include "hosts/desktop/FirstScene.h"

#include "game/app/EntryPoints.h"
#include "hosts/desktop/RunShortcut.h"
#include "hosts/desktop/demo/DemoScene.h"

namespace host {

void startFirstScene(const HostOptions& options) {
    if (options.demo) {
        runDemoScene(options.frameWidth, options.frameHeight);
        return;
    }
    // No Java side on the desktop: the environment and the renderer object are null.
    Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeInit(nullptr, nullptr, options.frameWidth,
                                                                   options.frameHeight);
    if (options.runLevel && options.runVehicle) startStraightIntoRun(*options.runLevel, *options.runVehicle);
}

void announceNewGlContext(const HostOptions& options) {
    if (options.demo) return;  // the demo has no renderer entry; the host reloads for it
    Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeInit(nullptr, nullptr, options.frameWidth,
                                                                   options.frameHeight);
}

}  // namespace host
