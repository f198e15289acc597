#pragma once
// What the host runs once the engine is set up. Until the game library starts itself this is the engine
// demo; the swap to the game's entry point happens in FirstScene.cpp alone.

namespace host {

// frameWidth/Height: the frame in pixels, fixed for the whole run.
void startFirstScene(int frameWidth, int frameHeight);

}  // namespace host
