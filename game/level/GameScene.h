#pragma once
// The scene of a run: holds the landscape the progress store names as active.

#include "engine/core/Layer.h"

namespace engine {
class Scene;
}
class SimpleLevel;

class GameScene : public engine::Layer {
public:
    // An autoreleased scene with LevelOne ... LevelFour (active level id 0 ... 3) at z-order 0; empty for
    // any other id or when the landscape cannot be built.
    static engine::Scene* scene();
    // The landscape of the scene running now (or coming in by a transition), or null.
    static SimpleLevel* runningLevel();
};
