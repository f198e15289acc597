#pragma once
// Anchor points of the visible screen, computed once at start-up; every screen lays itself out from them.

#include "engine/core/Math.h"

namespace engine {
class Node;
}

class ScreenPoints {
public:
    static engine::Vec2 bl, br, bm, tl, tr, tm, lm, rm, center;
    static int width, height;

    static void calculateScreenPoints(engine::Vec2 origin, engine::Size size);
    // True when the node's box (its position taken as its centre, its content size, anchor and scale
    // ignored) lies wholly inside the visible area.
    static bool isInside(const engine::Node* node);
};
