/*
 * Wraps single node operations and callbacks as actions that do their whole work in one update
 * call, so they can be placed among timed actions, for example as steps of a Sequence.
 */
#include "engine/core/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) { return create(nullptr, std::move(function)); }

CallFunc* CallFunc::create(Ref* owner, std::function<void()> function) {
    auto* action = new CallFunc(owner, std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    if (function_) function_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf(cleanup);
    action->autorelease();
    return action;
}

// With cleanup, the removal stops the node's actions, this one included, so nothing here may use
// target() afterwards.
void RemoveSelf::update(float) { target()->removeFromParent(cleanup_); }

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) { target()->setVisible(true); }

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) { target()->setVisible(false); }

}  // namespace engine
