/*
 * Changes one node property over time by interpolating from a value read when the action starts.
 * create only stores the goal; startWithTarget reads the node's current state, and update computes
 * the property afresh from that start and t rather than adding to the last frame. Rounding errors
 * therefore do not build up, but two actions on the same property overwrite each other.
 */
#include "engine/core/IntervalActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

MoveTo* MoveTo::create(float duration, Vec2 position) { return autoreleased(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

// The last update sets end_ itself, so the node lands on it without interpolation error.
void MoveTo::update(float t) { target()->setPosition(t >= 1.f ? end_ : Vec2::lerp(start_, end_, t)); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return autoreleased(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float t) { target()->setPosition(start_ + delta_ * t); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    target()->setScaleX(t >= 1.f ? endX_ : startX_ + (endX_ - startX_) * t);
    target()->setScaleY(t >= 1.f ? endY_ : startY_ + (endY_ - startY_) * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    // Computed in float because the difference may be negative. From 255 to 0, t = 0.5 gives
    // 127.5, which rounds to 128.
    float value = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    target()->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }
FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

RotateTo* RotateTo::create(float duration, float degrees) { return autoreleased(new RotateTo(duration, degrees)); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
    // Takes the shorter way round: from 10 to 350 the difference of 340 becomes -20. fmod leaves
    // less than a full turn either way, so one correction is enough.
    delta_ = std::fmod(end_ - start_, 360.f);
    if (delta_ > 180.f) delta_ -= 360.f;
    if (delta_ < -180.f) delta_ += 360.f;
}

// The final value is end_ as given: the turn from 10 to 350 approaches -10 and then sets 350, the
// same angle.
void RotateTo::update(float t) { target()->setRotation(t >= 1.f ? end_ : start_ + delta_ * t); }

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased(new RotateBy(duration, degrees)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

// The delta is not reduced, so 720 degrees makes two full turns.
void RotateBy::update(float t) { target()->setRotation(start_ + delta_ * t); }

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

}  // namespace engine
