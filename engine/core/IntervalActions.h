/*
 * Describes timed changes to a node's position, scale, opacity or rotation. Constructors are not
 * public, so outside code gets an action from a static create(). A constructor records the
 * duration and the goal but no node: the node arrives through startWithTarget() and the progress
 * through update(). The goal is an end value in the To classes and a delta in the By classes, kept
 * beside start fields that the constructors leave at their defaults.
 */
#pragma once
// Actions that last a while: move, scale, fade, rotate, delay. create() returns an autoreleased action.

#include <cstdint>

#include "engine/core/Action.h"
#include "engine/core/Math.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, Vec2 end) : ActionInterval(duration), end_(end) {}
    // Not a constructor argument, since no target is known yet; it is (0, 0) until written later.
    Vec2 start_;
    Vec2 end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 start_;
    Vec2 delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    // The start scales default to 1, as on a new Node, while the end scales have no default and
    // come from the constructor.
    float startX_ = 1.f, startY_ = 1.f, endX_, endY_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

private:
    // Private, unlike the constructor, so FadeIn and FadeOut steer the fade only by the opacity
    // they pass up.
    uint8_t start_ = 255;
    uint8_t end_;
};

// To full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// To full transparency.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Turns the short way round; ends exactly at the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degreesClockwise);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    // The short way from 350 to 10 is a turn of 20, not -340, so the turn and the end angle are
    // separate values. Only end_ is known at construction.
    float start_ = 0.f, delta_ = 0.f, end_;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degreesClockwise);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    float start_ = 0.f, delta_;
};

// Does nothing for its duration; a pause inside sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
