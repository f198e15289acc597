/*
 * Runs per-node updates and timed callbacks once per frame, tolerating callbacks that add or
 * remove entries as they run. While update() walks the lists, removals only set a flag and
 * additions go to pending lists; when the outermost update() ends, flagged entries are dropped and
 * pending ones merged. Updates run before timers. Entries hold plain node pointers, so a node must
 * be unscheduled before it is destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

namespace {
// Sums of float frame times drift; a firing due within this much counts as due.
constexpr double kTimeSlack = 1e-6;
}  // namespace

bool Scheduler::isActive(const Node* target, bool paused) const {
    return !paused && (target == nullptr || target->isRunning());
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (isUpdateScheduled(target)) return;
    UpdateEntry entry{target, priority, false, false, frameBegun_};
    if (updating_ > 0) {
        pendingUpdates_.push_back(entry);
        return;
    }
    // Inserting after equal priorities keeps ties in scheduling order: a new 0 among 0, 0, 5 lands
    // third, before the 5.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    updates_.insert(at, entry);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& e : updates_)
        if (e.target == target) e.removed = true;
    // No callback runs while the pending list is walked, and these entries own nothing, so they
    // can be erased at once.
    std::erase_if(pendingUpdates_, [&](const UpdateEntry& e) { return e.target == target; });
    if (updating_ == 0) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    auto match = [&](const UpdateEntry& e) { return e.target == target && !e.removed; };
    return std::any_of(updates_.begin(), updates_.end(), match) ||
           std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), match);
}

void Scheduler::schedule(Node* target, const std::string& key, Callback callback, float interval, unsigned repeat,
                         float delay) {
    // One timer per target and key: scheduling again replaces the old one and restarts its elapsed
    // time, delay and repeat count.
    unschedule(target, key);
    TimerEntry entry{
        target, key,   std::move(callback), std::max(0.f, interval), std::max(0.f, delay), repeat, 0.0, true,
        false,  false, frameBegun_};
    if (updating_ > 0) pendingTimers_.push_back(std::move(entry));
    else timers_.push_back(std::move(entry));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    // Marked rather than erased: the callback may be the one running right now.
    for (auto& t : timers_)
        if (t.target == target && t.key == key) t.removed = true;
    for (auto& t : pendingTimers_)
        if (t.target == target && t.key == key) t.removed = true;
    if (updating_ == 0) compact();
}

// Drops the target's update and all its timers whatever their keys; null matches every timer that
// has no target.
void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_)
        if (t.target == target) t.removed = true;
    for (auto& e : updates_)
        if (e.target == target) e.removed = true;
    for (auto& t : pendingTimers_)
        if (t.target == target) t.removed = true;
    std::erase_if(pendingUpdates_, [&](const UpdateEntry& e) { return e.target == target; });
    if (updating_ == 0) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    auto match = [&](const TimerEntry& t) { return t.target == target && t.key == key && !t.removed; };
    return std::any_of(timers_.begin(), timers_.end(), match) ||
           std::any_of(pendingTimers_.begin(), pendingTimers_.end(), match);
}

void Scheduler::pauseTarget(const Node* target) {
    for (auto& t : timers_)
        if (t.target == target) t.paused = true;
    for (auto& t : pendingTimers_)
        if (t.target == target) t.paused = true;
    for (auto& e : updates_)
        if (e.target == target) e.paused = true;
    for (auto& e : pendingUpdates_)
        if (e.target == target) e.paused = true;
}

void Scheduler::resumeTarget(const Node* target) {
    for (auto& t : timers_)
        if (t.target == target) t.paused = false;
    for (auto& t : pendingTimers_)
        if (t.target == target) t.paused = false;
    for (auto& e : updates_)
        if (e.target == target) e.paused = false;
    for (auto& e : pendingUpdates_)
        if (e.target == target) e.paused = false;
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    // A depth rather than a flag, so an update() called from a callback leaves compaction and
    // merging to the outermost call.
    ++updating_;

    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].fresh || updates_[i].removed || !isActive(updates_[i].target, updates_[i].paused)) continue;
        RefPtr<Node> keep(updates_[i].target);  // the update may remove the node from its parent
        keep->update(dt);
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].fresh || timers_[i].removed || !isActive(timers_[i].target, timers_[i].paused)) continue;
        RefPtr<Node> keep(timers_[i].target);
        // Time counts only on frames where the entry is active, so a paused timer resumes where it
        // stopped.
        timers_[i].elapsed += dt;
        // Late frames catch up on every firing that fell due; the entry may be unscheduled by its own
        // callback, so it is looked up by index after each call.
        while (!timers_[i].removed && isActive(timers_[i].target, timers_[i].paused)) {
            TimerEntry& t = timers_[i];
            // A delay replaces the interval for the first firing only: delay 1 and interval 0.5
            // fire at 1, 1.5 and 2 seconds.
            double due = t.firstFire && t.delay > 0.0 ? t.delay : t.interval;
            if (t.interval == 0.0 && !(t.firstFire && t.delay > 0.0)) {
                // Every frame: one firing with the frame time.
                t.elapsed = 0.0;
                bool last = t.repeat == 0;
                if (!last && t.repeat != kRepeatForever) --t.repeat;
                t.firstFire = false;
                if (last) t.removed = true;
                t.callback(dt);
                break;
            }
            // With interval 0.1 and 0.25 elapsed, this fires twice, leaving 0.15 and then 0.05,
            // and waits for the next frame.
            if (t.elapsed + kTimeSlack < due) break;
            // The slack can let a firing through slightly early; clamping stops that from leaving
            // a negative remainder.
            t.elapsed = std::max(0.0, t.elapsed - due);
            // Repeat 2 gives three firings in all: it goes 2, 1, 0 and the third is last.
            // kRepeatForever is never counted down.
            bool last = t.repeat == 0;
            if (!last && t.repeat != kRepeatForever) --t.repeat;
            t.firstFire = false;
            if (last) t.removed = true;
            // Entries are never erased or moved while updating, so t stays valid across the call.
            t.callback(static_cast<float>(due));
            // After a delayed first firing, an every-frame timer stops here; looping would fire it
            // a second time in this frame.
            if (last || timers_[i].interval == 0.0) break;
        }
    }

    --updating_;
    if (updating_ == 0) {
        // Entries added from here until the next beginFrame() are not fresh, so they run in the
        // next update().
        frameBegun_ = false;
        for (auto& e : updates_) e.fresh = false;
        for (auto& t : timers_) t.fresh = false;
        for (auto& e : pendingUpdates_) e.fresh = false;
        for (auto& t : pendingTimers_) t.fresh = false;
        compact();
        for (auto& e : pendingUpdates_) {
            auto at = std::upper_bound(updates_.begin(), updates_.end(), e.priority,
                                       [](int p, const UpdateEntry& u) { return p < u.priority; });
            updates_.insert(at, e);
        }
        pendingUpdates_.clear();
        std::vector<TimerEntry> pending;
        // Emptied by the swap first, so flagged callbacks are destroyed with the local list, when
        // pendingTimers_ no longer holds them.
        pending.swap(pendingTimers_);
        for (auto& t : pending)
            if (!t.removed) timers_.push_back(std::move(t));
    }
}

void Scheduler::compact() {
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
    // A callback may own the last reference to a node whose destructor unschedules: the list is made
    // consistent before any callback is destroyed.
    std::vector<TimerEntry> kept, dead;
    kept.reserve(timers_.size());
    for (auto& t : timers_) (t.removed ? dead : kept).push_back(std::move(t));
    timers_.swap(kept);
}

}  // namespace engine
