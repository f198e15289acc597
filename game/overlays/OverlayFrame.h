#pragma once
// The overlays' dark box with its 2-point light border: a colour layer anchored (and positioned) at its
// centre, holding the four border strips as children.

#include "engine/core/Math.h"

namespace engine {
class ColorLayer;
}

struct OverlayFrame {
    static constexpr float kBorder = 2.f;

    engine::ColorLayer* box = nullptr;  // autoreleased until added; null when creation failed
    engine::ColorLayer* top = nullptr;
    engine::ColorLayer* bottom = nullptr;
    engine::ColorLayer* left = nullptr;
    engine::ColorLayer* right = nullptr;

    static OverlayFrame create(engine::Size size);
    // Sets the box's size and lays the borders along its edges, in the box's own coordinates.
    void resize(engine::Size size) const;
};
