#pragma once
// Finds, for scripts, the menu item a player would see: the first (front to back) visible, enabled item
// of an enabled menu whose normal picture shows the named sprite frame (or image file). Several items may
// share a picture (the garage's four upgrade buttons): "FRAME#N" names the N-th of them in drawing order,
// which is the order they were added in.

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace host {

// The item's centre in world points.
std::optional<engine::Vec2> findMenuItemCentre(engine::Node* root, const std::string& frameName);

}  // namespace host
