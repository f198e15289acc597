#pragma once
// A scene that stands in for the incoming scene while it takes over from the outgoing one. Given to the
// director like any scene; when its time is up the incoming scene takes its place on the stack.
//
// Lifecycle: when the transition starts the outgoing scene gets onExitTransitionDidStart and the
// incoming one onEnter; when it ends the outgoing one gets onExit (and cleanup when it was replaced or
// popped) and the incoming one onEnterTransitionDidFinish.

#include "engine/core/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    float duration() const { return duration_; }
    // 0 at the start, 1 at the end.
    float progress() const;
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void update(float dt) override;

    // The director hands over the scene being left and says whether it is discarded afterwards.
    void setOutgoing(Scene* out, bool cleanupOutgoing);
    // Runs the end-of-transition callbacks once; the director calls it when it swaps the scenes.
    void completeTransition();

protected:
    TransitionScene(float duration, Scene* in);

private:
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_;
    double elapsed_ = 0.0;
    bool cleanupOutgoing_ = false;
    bool finished_ = false;
    bool completed_ = false;
};

// The outgoing scene fades into a colour, then the incoming scene fades out of it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::black());
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    Color3B fadeColor() const { return fadeColor_; }

private:
    TransitionFade(float duration, Scene* in, Color3B color) : TransitionScene(duration, in), fadeColor_(color) {}
    Color3B fadeColor_;
};

}  // namespace engine
