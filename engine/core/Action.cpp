/*
 * Turns frame times into progress for update(): intervals scale their elapsed time, instants jump
 * straight to 1. Starting an action resets its progress, so a finished one can be run again.
 */
#include "engine/core/Action.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // The last step lands exactly on 1: with a duration of 2, elapsed 0.5 gives 0.25 and 1.9999995
    // gives 1. Zero durations are caught before the division.
    update(isDone() || duration_ <= 0.f ? 1.f : static_cast<float>(std::min(1.0, elapsed_ / duration_)));
}

bool ActionInterval::isDone() const { return elapsed_ + kActionTimeSlack >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1.f);
    done_ = true;
}

}  // namespace engine
