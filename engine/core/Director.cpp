/*
 * Runs the frame loop and applies scene changes at one point in it, after actions and callbacks
 * and before drawing. The public scene calls only add to requests_; applyChanges takes requests
 * off in order, apply edits the stack, and switchTo makes the enter and exit calls. running_ is
 * the scene on show; during a transition it is the transition, which also holds the incoming
 * scene's slot in stack_. Other requests then wait until TransitionDone puts the incoming scene in
 * both places.
 */
#include "engine/core/Director.h"

#include <json/value.h>

#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"

namespace engine {

namespace {
// What the event log calls a scene: the class of its first layer (the screen it was built around).
std::string sceneName(Scene* scene) {
    // A transition is named after the scene it brings in. A scene without a layer takes its first
    // child's class, and an empty one its own.
    if (!scene) return "";
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) scene = transition->inScene();
    if (!scene) return "";
    for (Node* child : scene->children())
        if (dynamic_cast<Layer*>(child)) return child->className();
    return scene->children().empty() ? scene->className() : scene->children().front()->className();
}
}  // namespace

Director& Director::getInstance() {
    static Director* director = new Director();
    return *director;
}

void Director::setFrameSize(float widthPixels, float heightPixels) {
    // Sizes that are not positive are ignored, which keeps the divisions in the mapping below away
    // from zero.
    if (widthPixels > 0.f && heightPixels > 0.f) frameSize_ = {widthPixels, heightPixels};
}

void Director::setDesignResolution(float width, float height) {
    if (width > 0.f && height > 0.f) designSize_ = {width, height};
}

// Height alone sets the scale: a 1920 by 1080 frame on the default 480 by 320 design gives 3.375,
// and the visible width becomes ceil(568.9) = 569 points.
float Director::frameScale() const { return frameSize_.height / designSize_.height; }

// Fixed height: the visible width is the frame width in points, rounded up to a whole point.
Size Director::visibleSize() const { return {std::ceil(frameSize_.width / frameScale()), designSize_.height}; }

Vec2 Director::convertFrameToWorld(Vec2 framePixels) const {
    // The inverse of what a renderer does with the visible rectangle: it fills the whole frame (the
    // width rounded up to whole points stretches it by less than a pixel).
    const Size visible = visibleSize();
    // The y axis flips. In a 1920 by 1080 frame showing 569 by 320 points, the pixel (960, 0) at
    // the top edge becomes (284.5, 320).
    return Vec2{framePixels.x * visible.width / frameSize_.width,
                (frameSize_.height - framePixels.y) * visible.height / frameSize_.height} +
           visibleOrigin();
}

Vec2 Director::convertWorldToFrame(Vec2 worldPoint) const {
    const Size visible = visibleSize();
    const Vec2 p = worldPoint - visibleOrigin();
    return {p.x * frameSize_.width / visible.width, frameSize_.height - p.y * frameSize_.height / visible.height};
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    ended_ = false;
    requests_.push_back({Change::Run, RefPtr<Scene>(scene), nullptr});
}

void Director::replaceScene(Scene* scene) {
    if (scene) requests_.push_back({Change::Replace, RefPtr<Scene>(scene), nullptr});
}

void Director::pushScene(Scene* scene) {
    if (scene) requests_.push_back({Change::Push, RefPtr<Scene>(scene), nullptr});
}

void Director::popScene(TransitionMaker makeTransition) {
    // No scene is stored, because which one lies below is known only when the request is applied;
    // the maker is called then.
    requests_.push_back({Change::Pop, nullptr, std::move(makeTransition)});
}

void Director::popSceneWithFade(float duration, Color3B color) {
    popScene([duration, color](Scene* below) -> Scene* { return TransitionFade::create(duration, below, color); });
}

// Queued transitions count as well as the one on show. A pop with a maker counts before the maker
// has run, even if it will return null.
bool Director::isTransitionRunning() const {
    if (dynamic_cast<TransitionScene*>(running_.get())) return true;
    for (const Request& r : requests_)
        if (r.change == Change::Pop ? static_cast<bool>(r.maker)
                                    : dynamic_cast<TransitionScene*>(r.scene.get()) != nullptr)
            return true;
    return false;
}

void Director::transitionFinished(TransitionScene* transition) {
    // Ahead of anything asked for meanwhile: those wait for the transition to be over.
    requests_.push_front({Change::TransitionDone, RefPtr<Scene>(transition), nullptr});
}

void Director::mainLoop(float dt) {
    // An ending frame runs no callbacks, advances no time and draws nothing.
    if (endRequested_) {
        endRequested_ = false;
        purge();
        AutoreleasePool::current().drain();
        return;
    }
    totalTime_ += dt;
    ++frames_;
    // Set ahead of the callbacks, so what they log carries this frame's time.
    EventLog::setGameTime(totalTime_);
    if (!paused_) {
        scheduler_.beginFrame();
        actionManager_.update(dt);
        scheduler_.update(dt);
    }
    // Done even while paused. A scene that enters here is drawn in this same frame.
    applyChanges();
    if (renderer_) {
        renderer_->beginFrame(visibleRect(), clearColor_);
        if (running_) running_->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
    }
    // Last, so objects autoreleased during the frame are still there for the scene changes and
    // drawing.
    AutoreleasePool::current().drain();
}

void Director::applyChanges() {
    while (!requests_.empty()) {
        // Tested again for each request, since the one just applied may have started a transition:
        // with a replace by transition and a push queued, the push stays behind.
        if (dynamic_cast<TransitionScene*>(running_.get()) && requests_.front().change != Change::TransitionDone) break;
        // Taken off the queue before it is applied, because scene callbacks may add requests and
        // purge clears the queue.
        Request request = std::move(requests_.front());
        requests_.pop_front();
        apply(request);
    }
}

void Director::apply(Request& request) {
    switch (request.change) {
        case Change::Run:
        case Change::Replace: {
            // Run and Replace act alike: on an empty stack either one starts it, otherwise the top
            // scene is exchanged and cleaned up.
            const bool first = stack_.empty();
            if (first) stack_.push_back(request.scene);
            else stack_.back() = request.scene;
            Json::Value f;
            f["scene"] = sceneName(request.scene.get());
            f["depth"] = static_cast<Json::UInt64>(stack_.size());
            // Logged before the scenes' callbacks run, so events they log come after it.
            EventLog::emit(first ? "scene_run" : "scene_replaced", f);
            switchTo(request.scene.get(), !first);
            break;
        }
        case Change::Push: {
            stack_.push_back(request.scene);
            Json::Value f;
            f["scene"] = sceneName(request.scene.get());
            f["depth"] = static_cast<Json::UInt64>(stack_.size());
            EventLog::emit("scene_pushed", f);
            // The covered scene exits but is not cleaned up, as it stays on the stack to be
            // returned to.
            switchTo(request.scene.get(), false);
            break;
        }
        case Change::Pop: {
            if (stack_.size() <= 1) {
                // Popping the last scene ends the director, as leaving the bottom screen quits.
                purge();
                break;
            }
            RefPtr<Scene> popped = stack_.back();
            stack_.pop_back();
            RefPtr<Scene> below = stack_.back();
            // Without a maker, or when it returns null, the scene below comes back directly.
            // Otherwise the transition takes that scene's slot until it is done.
            RefPtr<Scene> next = below;
            if (request.maker)
                if (Scene* made = request.maker(below.get())) next = made;
            stack_.back() = next;
            Json::Value f;
            f["scene"] = sceneName(popped.get());
            f["to"] = sceneName(below.get());
            f["depth"] = static_cast<Json::UInt64>(stack_.size());
            EventLog::emit("scene_popped", f);
            switchTo(next.get(), true);
            break;
        }
        case Change::TransitionDone: {
            auto* transition = static_cast<TransitionScene*>(request.scene.get());
            // A second report from the same transition ends here, since running_ has already moved
            // on to the incoming scene.
            if (running_.get() != transition) break;
            RefPtr<Scene> in(transition->inScene());
            for (auto& s : stack_)
                if (s.get() == transition) s = in;
            // Changed before the calls on the transition, so anything they run finds the incoming
            // scene through runningScene(). The request still holds the transition until they
            // return.
            running_ = in;
            transition->completeTransition();
            transition->onExit();
            transition->cleanup();
            break;
        }
    }
}

// A transition is handed the outgoing scene and the cleanup choice, and no exit calls are made on
// that scene here. Without one, the old scene leaves completely before the new one enters.
void Director::switchTo(Scene* next, bool cleanupPrevious) {
    // The stack may have dropped the old scene already, so this reference keeps it alive when
    // running_ changes.
    RefPtr<Scene> previous = running_;
    if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
        transition->setOutgoing(previous.get(), cleanupPrevious);
        running_ = next;
        next->onEnter();
        return;
    }
    if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (cleanupPrevious) previous->cleanup();
    }
    running_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::purge() {
    // Every scene stays alive until all have left, and they go from the top of the stack down: the scene
    // at the bottom may own what the ones above it still use as they leave.
    std::vector<RefPtr<Scene>> leaving(stack_.begin(), stack_.end());
    leaving.push_back(running_);
    if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
        // The stack holds the transition in place of its incoming scene, and a replaced outgoing
        // scene is no longer there either, so both are held explicitly.
        leaving.emplace_back(transition->outScene());
        leaving.emplace_back(transition->inScene());
        transition->completeTransition();
        transition->onExit();
        transition->cleanup();
        // With the transition closed, the incoming scene goes through the same exit calls below as
        // a scene running alone.
        running_ = transition->inScene();
    }
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    // Changes still queued are dropped. The stacks are then emptied with pop_back because the
    // standard does not fix the order in which clear() destroys a vector's elements.
    requests_.clear();
    while (!stack_.empty()) stack_.pop_back();
    while (!leaving.empty()) leaving.pop_back();
    ended_ = true;
    paused_ = false;
}

}  // namespace engine
