#pragma once
// Steps every running action once per frame. An action runs while its target is running and the action
// is not paused; it is released when it finishes or is stopped. Actions added during a frame take their
// first step on the next frame.

#include <cstddef>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool paused;
        bool removed;
    };
    void remove(Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    int updating_ = 0;
};

}  // namespace engine
