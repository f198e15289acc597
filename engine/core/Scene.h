#pragma once
// The root of what the director shows. A scene fills the visible area and is placed by its lower-left
// corner.

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
