#pragma once
// The director: the scene stack, the display mapping (frame pixels to design points), and the main
// loop the host calls once per frame with the frame time. Scene changes requested during a frame, or
// while a transition runs, are applied in order once nothing is in transition.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Renderer;
class Scene;
class TransitionScene;

class Director {
public:
    // The process-wide director. It is never destroyed, so nodes released late still find it.
    static Director& getInstance();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actionManager_; }

    // --- display. Fixed height: the design height fills the frame, the visible width follows the
    // frame's proportions.
    void setFrameSize(float widthPixels, float heightPixels);
    Size frameSize() const { return frameSize_; }
    void setDesignResolution(float width, float height);
    Size designResolution() const { return designSize_; }
    Size visibleSize() const;
    Vec2 visibleOrigin() const { return {}; }
    Rect visibleRect() const { return {visibleOrigin(), visibleSize()}; }
    Size winSize() const { return visibleSize(); }
    // Frame pixels per design point.
    float frameScale() const;
    // Host coordinates (frame pixels, origin top-left, y down) to world points.
    Vec2 convertFrameToWorld(Vec2 framePixels) const;
    Vec2 convertWorldToFrame(Vec2 worldPoint) const;
    // Pixels per point of the art in use (1 for the small assets, 2 for the medium ones).
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float contentScaleFactor() const { return contentScaleFactor_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }
    // Frames are drawn only while a renderer is set.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    void setClearColor(Color4F color) { clearColor_ = color; }

    // --- scenes. A transition is passed as the scene (it wraps the incoming one).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below; the maker builds the transition that brings it in (null: none).
    using TransitionMaker = std::function<Scene*(Scene* below)>;
    void popScene(TransitionMaker makeTransition = nullptr);
    void popSceneWithFade(float duration, Color3B color = Color3B::black());
    // With a transition running this is the transition.
    Scene* runningScene() const { return running_.get(); }
    size_t sceneStackSize() const { return stack_.size(); }
    bool isTransitionRunning() const;
    // Called by a transition when it is over.
    void transitionFinished(TransitionScene* transition);

    // --- the loop
    // One frame: actions and callbacks (unless paused), pending scene changes, drawing, then the
    // autorelease pool is drained.
    void mainLoop(float dt);
    // Stops actions and callbacks; frames are still drawn.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // At the next frame every scene leaves and the stack is emptied.
    void end() { endRequested_ = true; }
    bool hasEnded() const { return ended_; }
    // Game time: the sum of the frame times given to mainLoop.
    double totalTime() const { return totalTime_; }
    uint64_t frameCount() const { return frames_; }
    // Lockstep: what a background thread hands to the main thread lands on a fixed frame, the main
    // thread waiting for it there if need be, so that the same inputs replay the same run frame for
    // frame. For headless runs; a window or a phone never waits, so it stays off there.
    void setLockstep(bool on) { lockstep_ = on; }
    bool isLockstep() const { return lockstep_; }

private:
    Director() = default;

    enum class Change { Run, Replace, Push, Pop, TransitionDone };
    struct Request {
        Change change;
        RefPtr<Scene> scene;
        TransitionMaker maker;
    };
    void applyChanges();
    void apply(Request& request);
    void switchTo(Scene* next, bool cleanupPrevious);
    void purge();

    Scheduler scheduler_;
    ActionManager actionManager_;
    Size frameSize_{480.f, 320.f};
    Size designSize_{480.f, 320.f};
    float contentScaleFactor_ = 1.f;
    double animationInterval_ = 1.0 / 60.0;
    Renderer* renderer_ = nullptr;
    Color4F clearColor_{0.f, 0.f, 0.f, 1.f};

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    std::deque<Request> requests_;
    bool paused_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    double totalTime_ = 0.0;
    uint64_t frames_ = 0;
    bool lockstep_ = false;
};

}  // namespace engine
