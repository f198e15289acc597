#pragma once
// A vignette stretched over the visible area, laid over the menu screens.

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}

class TopEffectLayer : public engine::Layer {
public:
    static TopEffectLayer* create();
    // False when the frame "vignette.png" is not loaded.
    bool init() override;
    engine::Sprite* getVignette() const { return vignette_; }

protected:
    friend struct engine::Creation;
    TopEffectLayer() = default;

private:
    engine::Sprite* vignette_ = nullptr;
};
