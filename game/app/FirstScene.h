#pragma once
// What the game shows first: the title on the screens' dark background. The splash with its preloading
// takes this place once it exists.

#include "engine/core/Layer.h"

namespace engine {
class Scene;
}

class FirstScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static FirstScene* create();
    bool init() override;
};
