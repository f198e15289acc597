#include "hosts/desktop/FirstScene.h"

#include "hosts/desktop/demo/DemoScene.h"

namespace host {

void startFirstScene(int frameWidth, int frameHeight) { runDemoScene(frameWidth, frameHeight); }

}  // namespace host
