#pragma once
// The scene-graph node: geometry, colour, children, lifecycle, and the node's share of the scheduler and
// the action manager. Positions are points in the parent's space (origin bottom-left, y up); rotation is
// in degrees, clockwise positive.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class Action;
class Layer;
class Renderer;
class TouchClaimer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Two-phase creation: an autoreleased node, or null when init() fails.
    static Node* create();
    virtual bool init() { return true; }

    // The class name shown in logs: the demangled dynamic type without namespaces. Override to rename.
    virtual std::string className() const;

    // --- geometry
    void setPosition(Vec2 position) { setGeometry(position_, position); }
    void setPosition(float x, float y) { setGeometry(position_, Vec2{x, y}); }
    Vec2 position() const { return position_; }
    // Normalised (0..1 of the content size). Setting an anchor makes it count for positioning even on
    // nodes placed by their lower-left corner (layers and scenes).
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // When set, the position names the lower-left corner; scale and rotation still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { setGeometry(ignoreAnchorForPosition_, ignore); }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    virtual void setContentSize(Size size) { setGeometry(size_, size); }
    Size contentSize() const { return size_; }
    void setScale(float scale) {
        setGeometry(scaleX_, scale);
        setGeometry(scaleY_, scale);
    }
    void setScaleX(float scale) { setGeometry(scaleX_, scale); }
    void setScaleY(float scale) { setGeometry(scaleY_, scale); }
    float scale() const { return scaleX_; }  // the x scale; equal to y unless set apart
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise) { setGeometry(rotation_, degreesClockwise); }
    float rotation() const { return rotation_; }

    // --- appearance
    void setVisible(bool visible) {
        if (visible_ == visible) return;
        visible_ = visible;
        if (parent_) parent_->noteDrawingChanged();
    }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t opacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B color() const { return color_; }
    // A node that cascades multiplies its own opacity/colour into its descendants' displayed values.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Own value times that of every cascading ancestor up to the first one that does not cascade.
    uint8_t displayedOpacity() const;
    Color3B displayedColor() const;

    // --- identity and order
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    int zOrder() const { return zOrder_; }
    // Reorders among the siblings; a node moved to a z it shares with others goes last among them.
    void setZOrder(int z);

    // --- tree. The parent retains its children.
    void addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }
    void addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kInvalidTag); }
    virtual void addChild(Node* child, int z, int tag);
    // Cleanup stops the child's (and its descendants') actions and scheduled callbacks.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int z);
    Node* getChildByTag(int tag) const;
    // Sorted by z; equal z in the order they were added.
    const std::vector<Node*>& children() const { return children_; }
    size_t childrenCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    // True between onEnter and onExit: the node is part of a scene the director shows.
    bool isRunning() const { return running_; }

    // --- lifecycle. Overrides call the base first (it walks the children).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its descendants.
    virtual void cleanup();

    // --- transforms
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
    Vec2 convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location); }
    // Axis-aligned bounds of the content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- drawing. visit() skips invisible nodes and draws children of negative z, then the node, then
    // the others; draw() emits the node's own commands (nothing by default).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // True for a node whose own drawing takes in its children's pictures (a sprite batch): those children
    // never draw themselves.
    virtual bool drawsChildrenItself() const { return false; }
    // Something that such a node draws has changed at or below this node: a node was shown or hidden, a
    // child joined or left, a picture changed. The nearest such node, this one or above, hears of it.
    void noteDrawingChanged();

    // --- scheduler. Callbacks run only while the node is running and not paused.
    // update(dt) every frame once scheduleUpdate() is called; lower priorities run first.
    virtual void update(float dt);
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // Fires first after `delay` (or `interval` when delay is 0) and then every `interval` seconds;
    // interval 0 means every frame. `repeat` counts the firings after the first. Scheduling a key again
    // replaces it.
    void schedule(const std::string& key, std::function<void(float)> callback, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every callback including the per-frame update.
    void unscheduleAllCallbacks();

    // --- actions. The node retains each action until it finishes or is stopped.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // Pauses the callbacks and actions this node has now; ones added afterwards run. Resume restarts
    // every paused one.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- what the input walks look for: the node as a layer, as a touch claimer, or null. A built node's
    // class never changes, so each node is asked once and remembers (touches walk the whole scene).
    Layer* asLayer();
    TouchClaimer* asTouchClaimer();

protected:
    friend struct engine::Creation;
    Node() = default;
    ~Node() override;

    // On a node that draws its children itself: what noteDrawingChanged says.
    virtual void drawingChangedBelow() {}

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void learnKind();
    // The transform to the parent is kept until the geometry changes: most nodes stand still while they
    // are drawn every frame, and many are placed again each frame where they already are. Compared bit
    // for bit: a value equal but for the sign of a zero still counts as new.
    template <class T>
    void setGeometry(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        transformKnown_ = false;
    }

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    mutable AffineTransform toParent_;
    mutable bool transformKnown_ = false;
    bool kindKnown_ = false;
    bool isLayer_ = false;
    TouchClaimer* claimer_ = nullptr;
};

}  // namespace engine
