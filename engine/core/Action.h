#pragma once
// Actions change a node over time. The action manager steps them each frame with the frame time;
// interval actions map their elapsed time onto progress 0..1 and apply it in update(). An action object
// runs on one node at a time.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) = 0;

    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0.f ? 0.f : duration) {}
    float duration_;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

private:
    double elapsed_ = 0.0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0.f) {}

private:
    bool done_ = false;
};

// Float sums of frame times drift below the exact total; time this close to the end counts as the end.
inline constexpr double kActionTimeSlack = 1e-6;

}  // namespace engine
