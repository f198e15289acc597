#pragma once
// A layer that fills its content rectangle with one colour (vertex colours, no texture).

#include "engine/core/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    // Screen-sized.
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    // Subclasses built with their own create() call this from init().
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ColorLayer() = default;
};

}  // namespace engine
