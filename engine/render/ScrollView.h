#pragma once
// A window onto a larger container node that the finger drags around: vertical, horizontal or both;
// bounces back when dragged past an end (or stops hard there when not bounceable); coasts after a fling;
// and draws only what lies inside its view. It claims touches that begin inside its view. Menus inside
// the container still get taps: the scroll view hands them each touch and takes it back (cancelling the
// press) once the finger has moved far enough to count as a drag.
//
// The content offset is the container's position in the view: (0, 0) puts the container's lower-left
// corner on the view's; to show the top of a tall container, use (0, viewHeight - containerHeight).

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/TouchClaimer.h"
#include "engine/render/Menu.h"

namespace engine {

enum class ScrollDirection : uint8_t { Horizontal, Vertical, Both };

class ScrollView : public Node, public TouchClaimer {
public:
    // A touch must move this far (points) before it counts as a drag rather than a tap.
    static constexpr float kDragThreshold = 7.f;
    // How long an animated offset change and a bounce back take (seconds).
    static constexpr float kAnimationDuration = 0.15f;

    // Autoreleased. A null container gets an empty node of the view's size.
    static ScrollView* create(Size viewSize, Node* container = nullptr);

    void setViewSize(Size size);
    Size viewSize() const { return contentSize(); }
    Node* container() const { return container_; }
    void setContainer(Node* container);

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection direction() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    // Off: touches pass it by.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    // Animated: over kAnimationDuration, else at once. Not bounceable: clamped to the allowed range.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 contentOffset() const;
    // The allowed range of the offset. When the container is smaller than the view the two meet at
    // the position that lines the container up with the view's top (and left) edge.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    bool isDragging() const { return dragging_; }
    // A finger is down on the view and has moved beyond the threshold.
    bool isTouchMoved() const { return touchMoved_; }
    // Moving by itself: coasting, bouncing back or animating an offset.
    bool isScrolling() const { return decelerating_ || animating_; }

    // The view's rectangle in world points: what is drawn and where touches are taken.
    Rect viewRectInWorld() const;

    // TouchClaimer
    bool claimTouch(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    std::string className() const override { return "ScrollView"; }

protected:
    friend struct engine::Creation;
    ScrollView() = default;

private:
    Vec2 clampOffset(Vec2 offset) const;
    Vec2 restrictToDirection(Vec2 delta) const;
    void moveContainerTo(Vec2 offset);
    void startAnimation(Vec2 target, float seconds);
    void relocate(bool animated);
    Menu* menuUnder(Node* node, const Touch& touch);
    void releaseMenu(bool activate, const Touch& touch);

    Node* container_ = nullptr;  // a child
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool touchEnabled_ = true;

    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = 0;
    Vec2 lastTouch_;      // in the scroll view's space
    Vec2 dragSinceTick_;  // finger movement since the last update
    Vec2 velocity_;       // points per second
    bool decelerating_ = false;

    bool animating_ = false;
    Vec2 animationFrom_, animationTo_;
    float animationTime_ = 0.f, animationDuration_ = 0.f;

    RefPtr<Menu> touchedMenu_;  // the menu inside that holds the current tap, if any
};

}  // namespace engine
