#pragma once
// One finger on the screen as the game sees it: locations in world points.

#include "engine/core/Math.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;          // now
    Vec2 previousLocation;  // at the previous event of this touch
    Vec2 startLocation;     // where it began
};

}  // namespace engine
