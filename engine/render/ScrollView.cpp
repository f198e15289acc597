/*
 * Scrolls by setting the position of one child node, which is also the sole record of the current
 * offset. Three things move it: a finger, a timed animation and leftover speed after a fling.
 * claimTouch() stops the other two and starts a drag; touchMoved() moves the content and adds up
 * the travel, which update() turns into a speed; touchEnded() then picks between coasting and an
 * animated return into range. Speed, coasting and animation all depend on update(), which is
 * scheduled between onEnter() and onExit().
 */
#include "engine/render/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Renderer.h"

namespace engine {
namespace {

// Per-frame factors at 60 frames per second, applied as exp(dt) so that the feel does not depend on the
// frame rate: coasting keeps 95% of its speed each frame, past an end only 80% more of that.
constexpr float kCoastDecay = 0.95f;
constexpr float kOverscrollDecay = 0.8f;
constexpr float kStopSpeed = 30.f;  // points per second below which coasting ends

// Visibility is not inherited through the flag itself, so a hidden ancestor has to be looked for
// all the way to the root.
bool shownWithAncestors(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// The axis-aligned world rectangle covering (0, 0, size) under the transform.
Rect boundsOf(const AffineTransform& toWorld, Size size) {
    // All four corners are needed because rotation or a negative scale can make any of them the
    // extreme: a 10 by 10 square turned 45 degrees covers about 14.1 by 14.1.
    Vec2 corners[4] = {toWorld.apply({0.f, 0.f}), toWorld.apply({size.width, 0.f}), toWorld.apply({0.f, size.height}),
                       toWorld.apply({size.width, size.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    ScrollView* view = engine::create<ScrollView>();
    if (!view) return nullptr;
    view->setContentSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    view->setContainer(container);
    return view;
}

void ScrollView::setViewSize(Size size) {
    setContentSize(size);
    // A bounceable view keeps its offset here even if the new size puts it out of range; the end
    // of the next touch brings it back.
    if (!bounceable_) moveContainerTo(clampOffset(contentOffset()));
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    // With the anchor ignored, the position is the container's lower-left corner, which the offset
    // limits assume.
    container_->setIgnoreAnchorPointForPosition(true);
    container_->setPosition(0.f, 0.f);
    addChild(container_);
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    // Ends a running drag as a cancel, so that a pressed menu lets go and the content returns into
    // range. The made-up touch will do because touchCancelled() ignores its argument.
    if (!enabled && dragging_) touchCancelled(Touch{touchId_, {}, {}, {}});
}

Vec2 ScrollView::contentOffset() const { return container_ ? container_->position() : Vec2{}; }

// Uses the scaled content size. A container 300 high in a view 100 high gives -200, the offset
// that shows its top.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    Size view = viewSize();
    Size content = container_->contentSize();
    return {view.width - content.width * container_->scaleX(), view.height - content.height * container_->scaleY()};
}

Vec2 ScrollView::maxContainerOffset() const { return {}; }

// A container 60 high in a view 100 high has lo.y = 40 and hi.y = 0: the min yields at most 0 and
// the max then lifts it to 40, whatever the input.
Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // max before min: a container smaller than the view sits at its "min", lined up with the view's top.
    return {std::max(std::min(offset.x, hi.x), lo.x), std::max(std::min(offset.y, hi.y), lo.y)};
}

Vec2 ScrollView::restrictToDirection(Vec2 delta) const {
    if (direction_ == ScrollDirection::Horizontal) delta.y = 0.f;
    if (direction_ == ScrollDirection::Vertical) delta.x = 0.f;
    return delta;
}

void ScrollView::moveContainerTo(Vec2 offset) {
    if (container_) container_->setPosition(offset);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    animating_ = false;
    decelerating_ = false;
    // A bounceable view takes an offset beyond its range as it is, and nothing pulls it back until
    // a touch ends or is cancelled.
    moveContainerTo(bounceable_ ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    decelerating_ = false;
    Vec2 target = bounceable_ ? offset : clampOffset(offset);
    // Also catches NaN, and keeps a zero duration away from the division in update().
    if (!(seconds > 0.f)) {
        animating_ = false;
        moveContainerTo(target);
        return;
    }
    startAnimation(target, seconds);
}

void ScrollView::startAnimation(Vec2 target, float seconds) {
    animating_ = true;
    // Starts from wherever the content is now, so replacing a running animation causes no jump.
    animationFrom_ = contentOffset();
    animationTo_ = target;
    animationTime_ = 0.f;
    animationDuration_ = seconds;
}

void ScrollView::relocate(bool animated) {
    Vec2 target = clampOffset(contentOffset());
    // An offset in range comes back from the clamp unchanged, so the exact comparison is enough to
    // skip a pointless animation.
    if (target == contentOffset()) return;
    if (animated) startAnimation(target, kAnimationDuration);
    else moveContainerTo(target);
}

Rect ScrollView::viewRectInWorld() const { return boundsOf(nodeToWorldTransform(), viewSize()); }

// Searches depth first and stops at the first menu that takes the touch. Hidden nodes are skipped
// with everything below them, and a menu that declines is not searched further.
Menu* ScrollView::menuUnder(Node* node, const Touch& touch) {
    const auto& kids = node->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {  // front to back
        Node* child = *it;
        if (!child->isVisible()) continue;
        if (auto* menu = dynamic_cast<Menu*>(child)) {
            if (menu->takeTouch(touch)) return menu;
            continue;
        }
        if (Menu* inner = menuUnder(child, touch)) return inner;
    }
    return nullptr;
}

bool ScrollView::claimTouch(const Touch& touch) {
    // Refusing while a drag runs keeps the view to one finger at a time.
    if (!touchEnabled_ || dragging_ || !isRunning() || !container_ || !shownWithAncestors(this)) return false;
    if (!viewRectInWorld().contains(touch.location)) return false;
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch.id;
    lastTouch_ = convertToNodeSpace(touch.location);
    dragSinceTick_ = {};
    velocity_ = {};
    decelerating_ = false;
    animating_ = false;
    // The menu gets the touch at once although the view has claimed it; touchMoved() decides later
    // whether it was a tap or a drag.
    touchedMenu_ = menuUnder(container_, touch);
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (!dragging_) return;
    Vec2 local = convertToNodeSpace(touch.location);
    if (!touchMoved_) {
        // Measured from where the touch began, so slow movement adds up. Movement across the
        // direction is dropped: in a vertical view, 20 points sideways and 3 up count as 3, still
        // a tap.
        Vec2 travelled = restrictToDirection(local - convertToNodeSpace(touch.startLocation));
        if (travelled.length() < kDragThreshold) {
            if (touchedMenu_) touchedMenu_->touchMoved(touch);
            return;
        }
        touchMoved_ = true;
        // The tap became a drag: the menu lets go without activating anything.
        if (touchedMenu_) touchedMenu_->cancelPress();
        touchedMenu_.reset();
        // The content starts following from here rather than jumping by the threshold.
        lastTouch_ = local;
        return;
    }
    Vec2 delta = restrictToDirection(local - lastTouch_);
    lastTouch_ = local;
    // Recorded before the halving below, so a fling gets the finger's own speed even past an end.
    dragSinceTick_ += delta;
    Vec2 current = contentOffset();
    if (!bounceable_) {
        moveContainerTo(clampOffset(current + delta));
        return;
    }
    // Past an end the content follows the finger at half speed, so that the edge is felt.
    Vec2 inside = clampOffset(current);
    // Judged per axis on the offset before this move: with the limit at 0 and the content at 10, a
    // drag of 8 moves it to 14.
    if (current.x != inside.x) delta.x *= 0.5f;
    if (current.y != inside.y) delta.y *= 0.5f;
    moveContainerTo(current + delta);
}

void ScrollView::touchEnded(const Touch& touch) {
    if (!dragging_) return;
    dragging_ = false;
    if (touchedMenu_) {
        // Moved into a local so that the member is already cleared during the call, while the
        // reference keeps the menu alive.
        RefPtr<Menu> menu = std::move(touchedMenu_);
        menu->touchEnded(touch);
    }
    // The speed comes from the last update() of the drag. A tap or a slow release goes straight
    // back into range instead.
    if (touchMoved_ && velocity_.length() >= kStopSpeed) decelerating_ = true;
    else relocate(true);
    touchMoved_ = false;
}

void ScrollView::touchCancelled(const Touch&) {
    if (!dragging_) return;
    dragging_ = false;
    touchMoved_ = false;
    if (touchedMenu_) touchedMenu_->cancelPress();
    touchedMenu_.reset();
    relocate(true);
}

void ScrollView::update(float dt) {
    if (!(dt > 0.f) || !container_) return;
    if (animating_) {
        animationTime_ += dt;
        float f = std::min(1.f, animationTime_ / animationDuration_);
        // Fast at first, slowing to the target: halfway through the time, 0.75 of the distance is
        // done.
        float eased = 1.f - (1.f - f) * (1.f - f);
        moveContainerTo(Vec2::lerp(animationFrom_, animationTo_, eased));
        if (f >= 1.f) animating_ = false;
        return;
    }
    if (dragging_) {
        // Measured over whole frames, so a finger that stops before lifting leaves no fling.
        velocity_ = dragSinceTick_ / dt;
        dragSinceTick_ = {};
        return;
    }
    if (!decelerating_) return;
    Vec2 next = contentOffset() + velocity_ * dt;
    Vec2 clamped = clampOffset(next);
    if (!bounceable_) {
        // Just the axis that hit its end stops; the other coasts on.
        if (clamped.x != next.x) velocity_.x = 0.f;
        if (clamped.y != next.y) velocity_.y = 0.f;
        next = clamped;
    }
    moveContainerTo(next);
    // Time in 60ths of a second: a dt of 1/30 counts as 2 frames and leaves 0.95 squared, about
    // 0.90, of the speed.
    float frames = dt * 60.f;
    velocity_ *= std::pow(kCoastDecay, frames);
    if (!(clamped == next)) velocity_ *= std::pow(kOverscrollDecay, frames);
    // A fling of 300 points per second gets here after about 45 frames in range. The content may
    // rest past an end, hence the return.
    if (velocity_.length() < kStopSpeed) {
        decelerating_ = false;
        relocate(true);
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // The return animation this may start advances once updates are scheduled again.
    if (dragging_) touchCancelled(Touch{touchId_, {}, {}, {}});
    unscheduleUpdate();
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // The clip must enclose the whole visit, children included, and be popped afterwards; the
    // early return above comes before the push, so the two stay paired.
    renderer.pushClip(boundsOf(parentToWorld * nodeToParentTransform(), viewSize()));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace engine
