#include "engine/input/InputDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/SceneWalk.h"

namespace engine {

InputDispatcher::InputDispatcher(Director& director) : director_(director) {}

InputDispatcher& InputDispatcher::shared() {
    static InputDispatcher dispatcher(Director::getInstance());
    return dispatcher;
}

void InputDispatcher::touchesInFrame(TouchPhase phase, std::span<const TouchPoint> framePixels) {
    // Taken out while in use: a handler that feeds in touches of its own gets a scratch of its own.
    std::vector<TouchPoint> world = std::move(worldScratch_);
    world.clear();
    for (const TouchPoint& p : framePixels) world.push_back({p.id, director_.convertFrameToWorld(p.location)});
    touches(phase, world);
    worldScratch_ = std::move(world);
}

void InputDispatcher::touches(TouchPhase phase, const std::vector<TouchPoint>& worldPoints) {
    const bool blocked = director_.isTransitionRunning() || director_.runningScene() == nullptr;
    if (phase == TouchPhase::Began)
        began(worldPoints, blocked);
    else
        continued(phase, worldPoints, blocked);
}

void InputDispatcher::began(const std::vector<TouchPoint>& points, bool blocked) {
    std::vector<Touch> forLayers;
    std::vector<ClaimerEntry> claimers;
    if (!blocked) claimers = claimersFrontToBack(director_.runningScene());
    for (const TouchPoint& p : points) {
        Active& a = active_[p.id];
        // The host lost this id's end: release whatever the old touch was holding.
        if (a.claimer && a.claimerNode->isRunning()) a.claimer->touchCancelled(a.touch);
        a = Active{};
        a.touch = Touch{p.id, p.location, p.location, p.location};
        if (blocked) continue;
        a.delivered = true;
        for (const ClaimerEntry& c : claimers) {
            // An earlier claimer's answer may have hidden or removed this one.
            if (!c.node->isRunning()) continue;
            if (c.claimer->claimTouch(a.touch)) {
                a.claimerNode = c.node;
                a.claimer = c.claimer;
                break;
            }
        }
        if (!a.claimer) forLayers.push_back(a.touch);
    }
    if (!forLayers.empty()) toLayers(TouchPhase::Began, forLayers);
}

void InputDispatcher::continued(TouchPhase phase, const std::vector<TouchPoint>& points, bool blocked) {
    const bool finishing = phase != TouchPhase::Moved;
    std::vector<Touch> forLayers;
    for (const TouchPoint& p : points) {
        auto it = active_.find(p.id);
        if (it == active_.end()) continue;
        Active& a = it->second;
        a.touch.previousLocation = a.touch.location;
        a.touch.location = p.location;
        const Touch touch = a.touch;
        RefPtr<Node> claimerNode = a.claimerNode;
        TouchClaimer* claimer = a.claimer;
        const bool delivered = a.delivered;
        if (finishing) active_.erase(it);
        if (!delivered) continue;
        if (claimer) {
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
            forLayers.push_back(touch);
        }
    }
    if (!forLayers.empty()) toLayers(phase, forLayers);
}

void InputDispatcher::toLayers(TouchPhase phase, const std::vector<Touch>& touches) {
    auto layers = layersFrontToBack(director_.runningScene(), [](Layer& l) { return l.isTouchEnabled(); });
    for (auto& layer : layers) {
        // A layer earlier in the list may have switched this one off or removed it.
        if (!layer->isTouchEnabled() || !layer->isRunning()) continue;
        switch (phase) {
            case TouchPhase::Began: layer->touchesBegan(touches); break;
            case TouchPhase::Moved: layer->touchesMoved(touches); break;
            case TouchPhase::Ended: layer->touchesEnded(touches); break;
            case TouchPhase::Cancelled: layer->touchesCancelled(touches); break;
        }
    }
}

void InputDispatcher::backKey() {
    if (director_.isTransitionRunning() || !director_.runningScene()) return;
    auto layers = layersFrontToBack(director_.runningScene(), [](Layer& l) { return l.isBackKeyEnabled(); });
    for (auto& layer : layers)
        if (layer->isBackKeyEnabled() && layer->isRunning()) layer->keyBackClicked();
}

}  // namespace engine
