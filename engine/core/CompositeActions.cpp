/*
 * Turns a parent action's progress into progress for the actions inside it. Sequence, Spawn and
 * Repeat multiply t by their own duration to get seconds, then start, update and stop the inner
 * actions those seconds reach; RepeatForever has no end and passes frame time on through step. An
 * inner action can remove the target and so stop its parent in the middle of an update. For that
 * reason target() is checked again between inner calls, and the first three change their flags
 * before calling stop.
 */
#include "engine/core/CompositeActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A zero duration counts as complete, which also avoids dividing by zero.
float progress(double time, float start, float duration) {
    if (duration <= 0.f) return 1.f;
    return static_cast<float>(std::clamp((time - start) / duration, 0.0, 1.0));
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<Part> parts;
    float total = 0.f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        // A part's start is the sum of the durations before it: parts of 1 s and 2 s start at 0
        // and 1, and the total is 3.
        parts.push_back({RefPtr<FiniteTimeAction>(action), total});
        total += action->duration();
    }
    if (parts.empty()) return nullptr;
    auto* sequence = new Sequence(std::move(parts), total);
    sequence->autorelease();
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : parts_) part.started = part.finished = false;
}

void Sequence::stop() {
    // Parts that never started are left alone, and finished ones are not stopped twice.
    for (Part& part : parts_)
        if (part.started && !part.finished) {
            part.finished = true;
            part.action->stop();
        }
    ActionInterval::stop();
}

// With parts of 1 s and 2 s, t = 0.5 means 1.5 s: the first part gets 1 and is stopped, then the
// second starts and gets (1.5 - 1) / 2 = 0.25. A long frame can run several parts this way, each
// still receiving its final update.
void Sequence::update(float t) {
    const double time = static_cast<double>(t) * duration_;
    for (Part& part : parts_) {
        if (part.finished) continue;
        // At t = 1 the start times no longer matter, so rounding in the sum cannot leave a last
        // part unrun.
        if (t < 1.f && time + kActionTimeSlack < part.start) break;
        if (!target()) return;  // stopped by one of its parts (a removal with cleanup)
        if (!part.started) {
            part.started = true;
            part.action->startWithTarget(target());
        }
        float local = t >= 1.f ? 1.f : progress(time, part.start, part.action->duration());
        // A part within the slack of its end is finished now, in step with the next part, whose
        // start is tested with the same slack.
        if (local >= 1.f || time + kActionTimeSlack >= part.start + part.action->duration()) local = 1.f;
        part.action->update(local);
        if (local < 1.f) break;
        // The update may have called stop() on this sequence, which has then already finished the
        // part.
        if (!part.finished) {
            part.finished = true;
            part.action->stop();
        }
    }
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<Part> parts;
    float longest = 0.f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        parts.push_back({RefPtr<FiniteTimeAction>(action)});
        longest = std::max(longest, action->duration());
    }
    if (parts.empty()) return nullptr;
    auto* spawn = new Spawn(std::move(parts), longest);
    spawn->autorelease();
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : parts_) {
        part.finished = false;
        part.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Part& part : parts_)
        if (!part.finished) {
            part.finished = true;
            part.action->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double time = static_cast<double>(t) * duration_;
    for (Part& part : parts_) {
        if (part.finished) continue;
        if (!target()) return;
        // Shorter parts reach 1 before the spawn ends: at 1 s, a 1 s part is finished while a 2 s
        // part gets 0.5.
        float local = t >= 1.f ? 1.f : progress(time, 0.f, part.action->duration());
        part.action->update(local);
        if (local >= 1.f && !part.finished) {
            part.finished = true;
            part.action->stop();
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) return nullptr;
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// Four rounds of 0.5 s last 2 s. At t = 0.6, 1.2 s have passed and floor(2.4) = 2 rounds are due;
// the loop completes those, and the third round then gets (1.2 - 1.0) / 0.5 = 0.4.
void Repeat::update(float t) {
    const float each = inner_->duration();
    const double time = static_cast<double>(t) * duration_;
    // Rounds of zero length are all due at the first update, as are all remaining rounds at t = 1.
    unsigned due = times_;
    if (t < 1.f && each > 0.f)
        due = std::min(times_, static_cast<unsigned>(std::floor(time / each + kActionTimeSlack)));
    while (completed_ < due) {
        if (!target()) return;
        inner_->update(1.f);
        if (!target()) return;  // stopped from inside (a removal with cleanup)
        innerRunning_ = false;
        inner_->stop();
        ++completed_;
        if (completed_ < times_ && target()) {
            inner_->startWithTarget(target());
            innerRunning_ = true;
        }
    }
    if (completed_ < times_ && innerRunning_)
        inner_->update(progress(time, static_cast<float>(completed_) * each, each));
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // Restart as often as the frame covers; a zero-length action restarts once per frame.
    while (target() && inner_->isDone()) {
        // Read before the restart begins a new round. If a 0.5 s action has reached 0.7 s, the
        // next round is stepped by 0.2 s at once, so the rhythm does not drift with the frame
        // rate.
        double overshoot = inner_->elapsed() - inner_->duration();
        inner_->stop();
        inner_->startWithTarget(target());
        if (inner_->duration() <= 0.f || overshoot <= kActionTimeSlack) break;
        inner_->step(static_cast<float>(overshoot));
    }
}

}  // namespace engine
