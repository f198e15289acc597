#pragma once
// Actions that happen at once: a call, removing the node, showing or hiding it.

#include <functional>

#include "engine/core/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    // Keeps `owner` alive (retained) for as long as the action exists: for callbacks into an object
    // that might otherwise be released before the call.
    static CallFunc* create(Ref* owner, std::function<void()> function);
    void update(float t) override;

private:
    CallFunc(Ref* owner, std::function<void()> function) : owner_(owner), function_(std::move(function)) {}
    RefPtr<Ref> owner_;
    std::function<void()> function_;
};

// Removes the target from its parent (with cleanup by default: its actions and callbacks stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

}  // namespace engine
