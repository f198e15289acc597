#pragma once
// The root of what the director shows. A scene fills the visible area and is placed by its lower-left
// corner.

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    // A scene holding the screen's root layer, or null when there is no layer: a screen that could not
    // be built is reported as null, never as an empty scene.
    static Scene* createWith(Node* layer);
    bool init() override;

protected:
    friend struct engine::Creation;
    Scene();
};

}  // namespace engine
