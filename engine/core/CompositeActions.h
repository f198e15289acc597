#pragma once
// Actions made of actions: one after another, side by side, repeated.

#include <initializer_list>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

// Runs its actions one after another; time left over by one carries into the next within a frame.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; null when nothing is left.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        float start;
        bool started = false;
        bool finished = false;
    };
    Sequence(std::vector<Part> parts, float duration) : ActionInterval(duration), parts_(std::move(parts)) {}
    std::vector<Part> parts_;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        bool finished = false;
    };
    Spawn(std::vector<Part> parts, float duration) : ActionInterval(duration), parts_(std::move(parts)) {}
    std::vector<Part> parts_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat(FiniteTimeAction* action, unsigned times)
        : ActionInterval(action->duration() * static_cast<float>(times)), inner_(action), times_(times) {}
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Restarts an interval action every time it ends, for ever; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float) override {}

private:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
