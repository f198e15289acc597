/*
 * Keeps a flat list of action and target pairs and steps the eligible ones each frame. Removal
 * only marks an entry and stops its action; compact drops marked entries once no update is in
 * progress, so indices stay valid while actions add or remove others. Targets are plain pointers,
 * so a node's actions must be removed before the node is destroyed.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    // Listed before it starts, so code run by startWithTarget can already find or remove it.
    entries_.push_back({target, RefPtr<Action>(action), false, false});
    action->startWithTarget(target);
}

void ActionManager::remove(Entry& entry) {
    // Ensures stop is called once per entry, even if stop itself leads back here.
    if (entry.removed) return;
    entry.removed = true;
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (e.action.get() == action) remove(e);
    if (updating_ == 0) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : entries_)
        if (e.target == target) remove(e);
    if (updating_ == 0) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& e : entries_)
        if (e.target == target && !e.removed && e.action->tag() == tag) {
            remove(e);
            // Only the first match goes; others with the same tag on this node keep running.
            break;
        }
    if (updating_ == 0) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_)
        if (e.target == target && !e.removed && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return e.target == target && !e.removed; }));
}

// Affects only actions already listed; one added to the node later starts unpaused.
void ActionManager::pauseTarget(const Node* target) {
    for (auto& e : entries_)
        if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    for (auto& e : entries_)
        if (e.target == target) e.paused = false;
}

void ActionManager::update(float dt) {
    ++updating_;
    // Fixed up front so additions wait for the next frame: with 3 entries, a fourth added by a
    // step lies beyond the count. Entries are reached by index because such an addition can
    // reallocate the vector.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].paused || !entries_[i].target->isRunning()) continue;
        // Both stay alive through the step even if it removes the node (and so stops the action).
        RefPtr<Node> target(entries_[i].target);
        RefPtr<Action> action = entries_[i].action;
        action->step(dt);
        // The step may have removed this very entry, so the flag is read again before asking
        // whether the action is done.
        if (!entries_[i].removed && action->isDone()) remove(entries_[i]);
    }
    --updating_;
    // A counter and not a flag, so an update nested inside a step leaves compaction to the
    // outermost one.
    if (updating_ == 0) compact();
}

void ActionManager::compact() {
    // Releasing an action can release the last reference to a node, whose destructor calls back in here:
    // the list is made consistent before anything is released.
    std::vector<Entry> kept, dead;
    kept.reserve(entries_.size());
    for (auto& e : entries_) (e.removed ? dead : kept).push_back(std::move(e));
    // Survivors keep their relative order, so actions go on being stepped in the order they were
    // added.
    entries_.swap(kept);
}

}  // namespace engine
