/*
 * Turns each touch event into calls on claimers and layers, keeping one entry per finger from its
 * beginning to its end. began() makes the entry and decides who owns the touch; continued() looks
 * it up by id, updates its positions and removes it on an end or cancel before calling anyone.
 * Unclaimed touches are gathered and go through toLayers() as one set. Handlers may change the
 * scene, so whether a node still runs is checked just before each call.
 */
#include "engine/input/InputDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/SceneWalk.h"

namespace engine {

InputDispatcher::InputDispatcher(Director& director) : director_(director) { active_.reserve(16); }

InputDispatcher& InputDispatcher::shared() {
    static InputDispatcher dispatcher(Director::getInstance());
    return dispatcher;
}

size_t InputDispatcher::indexOf(int id) const {
    for (size_t i = 0; i < active_.size(); ++i)
        if (active_[i].first == id) return i;
    return kNone;
}

void InputDispatcher::touchesInFrame(TouchPhase phase, std::span<const TouchPoint> framePixels) {
    Scratch scratch = std::move(scratch_);
    scratch.world.clear();
    for (const TouchPoint& p : framePixels) scratch.world.push_back({p.id, director_.convertFrameToWorld(p.location)});
    const bool blocked = director_.isTransitionRunning() || director_.runningScene() == nullptr;
    // Moved out of scratch so that the points being read stay apart from the lists refilled during
    // the event; the buffer is put back afterwards for reuse.
    std::vector<TouchPoint> world = std::move(scratch.world);
    if (phase == TouchPhase::Began) began(world, blocked, scratch);
    else continued(phase, world, blocked, scratch);
    scratch.world = std::move(world);
    scratch_ = std::move(scratch);
}

void InputDispatcher::touches(TouchPhase phase, std::span<const TouchPoint> worldPoints) {
    Scratch scratch = std::move(scratch_);
    const bool blocked = director_.isTransitionRunning() || director_.runningScene() == nullptr;
    if (phase == TouchPhase::Began) began(worldPoints, blocked, scratch);
    else continued(phase, worldPoints, blocked, scratch);
    scratch_ = std::move(scratch);
}

void InputDispatcher::began(std::span<const TouchPoint> points, bool blocked, Scratch& scratch) {
    scratch.forLayers.clear();
    scratch.claimers.clear();
    if (!blocked) claimersFrontToBack(director_.runningScene(), scratch.order, scratch.claimers);
    for (const TouchPoint& p : points) {
        size_t index = indexOf(p.id);
        if (index == kNone) {
            index = active_.size();
            active_.emplace_back(p.id, Active{});
        }
        Active& a = active_[index].second;
        // The host lost this id's end: release whatever the old touch was holding.
        if (a.claimer && a.claimerNode->isRunning()) a.claimer->touchCancelled(a.touch);
        // Clears the previous owner and the delivered flag, so a reused id starts as a fresh
        // touch.
        a = Active{};
        a.touch = Touch{p.id, p.location, p.location, p.location};
        // The entry stays with delivered false, so the rest of this touch reaches nobody, even if
        // the transition ends before the finger lifts.
        if (blocked) continue;
        a.delivered = true;
        for (const ClaimerEntry& c : scratch.claimers) {
            // An earlier claimer's answer may have hidden or removed this one.
            if (!c.node->isRunning()) continue;
            if (c.claimer->claimTouch(a.touch)) {
                a.claimerNode = c.node;
                a.claimer = c.claimer;
                break;
            }
        }
        if (!a.claimer) scratch.forLayers.push_back(a.touch);
    }
    scratch.claimers.clear();  // let go of the nodes
    if (!scratch.forLayers.empty()) toLayers(TouchPhase::Began, scratch);
}

void InputDispatcher::continued(TouchPhase phase, std::span<const TouchPoint> points, bool blocked, Scratch& scratch) {
    const bool finishing = phase != TouchPhase::Moved;
    scratch.forLayers.clear();
    for (const TouchPoint& p : points) {
        const size_t index = indexOf(p.id);
        // An id with no recorded beginning is dropped.
        if (index == kNone) continue;
        Active& a = active_[index].second;
        // A touch begun at (10, 10) and moved to (12, 10) now has previousLocation (10, 10),
        // location (12, 10) and an unchanged startLocation.
        a.touch.previousLocation = a.touch.location;
        a.touch.location = p.location;
        // Copied out because the erase below destroys the entry and a handler may change active_;
        // the RefPtr also keeps the claimer's node alive during the call.
        const Touch touch = a.touch;
        RefPtr<Node> claimerNode = a.claimerNode;
        TouchClaimer* claimer = a.claimer;
        const bool delivered = a.delivered;
        if (finishing) active_.erase(active_.begin() + std::ptrdiff_t(index));
        if (!delivered) continue;
        if (claimer) {
            // A claimer whose node is no longer running hears nothing more, not even a cancel.
            if (!claimerNode->isRunning()) continue;
            if (blocked) {
                // Whatever it was pressing must not stay pressed across the scene change.
                if (finishing) claimer->touchCancelled(touch);
            } else if (phase == TouchPhase::Moved) {
                claimer->touchMoved(touch);
            } else if (phase == TouchPhase::Ended) {
                claimer->touchEnded(touch);
            } else {
                claimer->touchCancelled(touch);
            }
        } else if (!blocked) {
            scratch.forLayers.push_back(touch);
        }
    }
    if (!scratch.forLayers.empty()) toLayers(phase, scratch);
}

void InputDispatcher::toLayers(TouchPhase phase, Scratch& scratch) {
    // Collected after the claimers have answered, so the list reflects the scene as they left it;
    // each layer gets the same whole set.
    layersFrontToBack(
        director_.runningScene(), [](Layer& l) { return l.isTouchEnabled(); }, scratch.order, scratch.layers);
    const std::vector<Touch>& touches = scratch.forLayers;
    for (auto& layer : scratch.layers) {
        // A layer earlier in the list may have switched this one off or removed it.
        if (!layer->isTouchEnabled() || !layer->isRunning()) continue;
        switch (phase) {
            case TouchPhase::Began: layer->touchesBegan(touches); break;
            case TouchPhase::Moved: layer->touchesMoved(touches); break;
            case TouchPhase::Ended: layer->touchesEnded(touches); break;
            case TouchPhase::Cancelled: layer->touchesCancelled(touches); break;
        }
    }
    scratch.layers.clear();  // let go of the layers
}

void InputDispatcher::backKey() {
    // A back key pressed during a transition is dropped, not kept for later.
    if (director_.isTransitionRunning() || !director_.runningScene()) return;
    auto layers = layersFrontToBack(director_.runningScene(), [](Layer& l) { return l.isBackKeyEnabled(); });
    // Both conditions are tested again for each layer, because an earlier handler may have
    // disabled or removed it.
    for (auto& layer : layers)
        if (layer->isBackKeyEnabled() && layer->isRunning()) layer->keyBackClicked();
}

}  // namespace engine
