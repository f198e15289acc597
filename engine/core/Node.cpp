/*
 * Maintains the node tree, its lazily built transforms and its enter and exit notifications. A
 * child is retained and linked on joining and entered at once if the parent is running; on leaving
 * it is exited, optionally cleaned up, unlinked and released. The child list stays sorted by z,
 * which visit() relies on for drawing order. Callbacks and actions are handed to the director's
 * scheduler and action manager with this node as the target, so cleanup() and the destructor have
 * to withdraw them there.
 */
#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/TouchClaimer.h"

namespace engine {

namespace {
Scheduler& scheduler() { return Director::getInstance().scheduler(); }
ActionManager& actions() { return Director::getInstance().actionManager(); }

// Lifecycle calls may add or remove children; they walk a retained copy of the list.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) { return {children.begin(), children.end()}; }
}  // namespace

Node* Node::create() { return engine::create<Node>(); }

Node::~Node() {
    // Entries must not outlive their target.
    scheduler().unscheduleAll(this);
    actions().removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its back pointer is cleared first;
        // after release() the child may be gone.
        child->parent_ = nullptr;
        child->release();
    }
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller must free, hence std::free as the
    // deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    auto colons = name.rfind("::");
    // Keeps what follows the last "::", so engine::Layer becomes Layer.
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void Node::setAnchorPoint(Vec2 anchor) {
    setGeometry(anchor_, anchor);
    setGeometry(ignoreAnchorForPosition_, false);
}

uint8_t Node::displayedOpacity() const {
    unsigned value = opacity_;
    // The flag tested is the ancestor's, so this node's own flag plays no part here. Each step
    // truncates: 128 under a cascading parent at 128 gives 16384 / 255 = 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255u;
    return static_cast<uint8_t>(value);
}

Color3B Node::displayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255u;
        g = g * p->color_.g / 255u;
        b = b * p->color_.b / 255u;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

void Node::setZOrder(int z) {
    // A child's z cannot simply be overwritten, because the parent's list must stay sorted.
    // Without a parent the value is just stored, and addChild(child) uses it later.
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    // Finds the first sibling with a larger z, so the child lands after its equals: a new 0 among
    // 0, 0, 5 goes to index 2.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int value, const Node* n) { return value < n->zOrder_; });
    children_.insert(at, child);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    assert(child->parent_ == nullptr && "a node has one parent");
    assert(child != this);
    // Repeats the asserts for builds with NDEBUG, where they vanish; the call is then ignored and
    // the tree stays unchanged.
    if (child->parent_ || child == this) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    noteDrawingChanged();
    // The child is already linked, so its onEnter() can reach its parent and siblings. Under a
    // parent that is not running it waits for the parent's own onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // The exit calls run while the child is still linked and retained, so they can still use
    // parent().
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Looked up only after the callbacks, since they may change children_ and invalidate an
    // earlier iterator.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // removed again from inside its own onExit
    children_.erase(it);
    child->parent_ = nullptr;
    noteDrawingChanged();
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // An onExit() that removes the child again drops the parent's reference while the outer
    // detachChild() is still using the child; this reference keeps it alive.
    RefPtr<Node> keep(child);
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    // A callback of one child may remove another, so each is checked for still belonging here
    // before it is detached.
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) detachChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The parent's reference carries over to the new place, so nothing is retained or released.
    children_.erase(it);
    insertChild(child, z);
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes carry kInvalidTag, so without this check the first untagged child would
    // match.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::onEnter() {
    // Set before the walk so that a child added during it is entered by addChild(). The running_
    // test below then keeps a child removed and added again from being entered twice.
    running_ = true;
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && child->running_) child->onExit();
    // Cleared last, so this node still counts as running while its children exit.
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(children_)) child->cleanup();
}

AffineTransform Node::nodeToParentTransform() const {
    if (transformKnown_) return toParent_;
    Vec2 anchor = anchorPointInPoints();
    // With the flag set, the anchor offset is added here and taken off again below. For size
    // 100x50, anchor (0.5, 0.5) and position (10, 10), origin is (60, 35), and subtracting (50,
    // 25) puts the unscaled corner at (10, 10).
    Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    // The product applies from right to left: the anchor moves to the origin, then come scale,
    // rotation and placement. Scaling and turning therefore pivot on the anchor. Steps that would
    // be the identity are skipped.
    AffineTransform t = AffineTransform::translation(origin.x, origin.y);
    if (rotation_ != 0.f) t = t * AffineTransform::rotationClockwise(rotation_);
    if (scaleX_ != 1.f || scaleY_ != 1.f) t = t * AffineTransform::scale(scaleX_, scaleY_);
    if (anchor.x != 0.f || anchor.y != 0.f) t = t * AffineTransform::translation(-anchor.x, -anchor.y);
    toParent_ = t;
    transformKnown_ = true;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies on the left, because the right-hand factor is applied first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    AffineTransform t = nodeToParentTransform();
    // All four corners are needed, since rotation or negative scale can make any of them the
    // extreme: 100x50 turned by 90 degrees is bounded by 50x100.
    Vec2 corners[4] = {t.apply({0.f, 0.f}), t.apply({size_.width, 0.f}), t.apply({0.f, size_.height}),
                       t.apply({size_.width, size_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    size_t i = 0;
    // Relies on the z order: with children at -1, 0 and 2 the loop stops at index 1, the node
    // draws, and the second loop continues from there.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::noteDrawingChanged() {
    for (Node* n = this; n; n = n->parent_) {
        if (n->drawsChildrenItself()) {
            n->drawingChangedBelow();
            return;
        }
    }
}

void Node::learnKind() {
    // Must not run during construction, when dynamic_cast sees only the part built so far and that
    // answer would be remembered.
    isLayer_ = dynamic_cast<Layer*>(this) != nullptr;
    claimer_ = dynamic_cast<TouchClaimer*>(this);
    kindKnown_ = true;
}

Layer* Node::asLayer() {
    if (!kindKnown_) learnKind();
    return isLayer_ ? static_cast<Layer*>(this) : nullptr;
}

TouchClaimer* Node::asTouchClaimer() {
    if (!kindKnown_) learnKind();
    return claimer_;
}

void Node::update(float) {}

void Node::scheduleUpdate(int priority) { scheduler().scheduleUpdate(this, priority); }
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay) {
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay) {
    // The repeat count excludes the first firing, so 0 means a single call.
    scheduler().schedule(this, key, std::move(callback), 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAll(this); }

Action* Node::runAction(Action* action) {
    actions().addAction(action, this);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::numberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(this); }

// Acts on this node alone; children are not visited.
void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace engine
