/*
 * Plays the hand-over between two scenes: both live while elapsed time grows, then the director is
 * told and calls back to complete the change. setOutgoing() has to come before onEnter(), or the
 * outgoing scene is not told that the transition started. The fade draws one scene at a time under
 * a coloured quad over the visible area.
 */
#include "engine/core/TransitionScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace engine {

TransitionScene::TransitionScene(float duration, Scene* in) : in_(in), duration_(std::max(0.f, duration)) {}

float TransitionScene::progress() const {
    // A zero duration counts as complete, which also keeps the line below from dividing by zero.
    if (finished_ || duration_ <= 0.f) return 1.f;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::setOutgoing(Scene* out, bool cleanupOutgoing) {
    out_ = out;
    cleanupOutgoing_ = cleanupOutgoing;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    if (in_) in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ + kActionTimeSlack >= duration_) {
        finished_ = true;
        unscheduleUpdate();
        Director::getInstance().transitionFinished(this);
    }
}

void TransitionScene::completeTransition() {
    if (completed_) return;
    // Set before the callbacks, so a call made from inside one of them returns at once.
    completed_ = true;
    finished_ = true;
    unscheduleUpdate();
    if (out_) {
        out_->onExit();
        if (cleanupOutgoing_) out_->cleanup();
    }
    if (in_) in_->onEnterTransitionDidFinish();
    // The outgoing scene is released last, after its callbacks have run.
    out_.reset();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    if (!scene) return nullptr;
    auto* transition = new TransitionFade(duration, scene, color);
    return finishCreation(transition, transition->init());
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    const float t = progress();
    // First half: the old scene darkens; second half: the new one appears.
    Scene* shown = t < 0.5f ? outScene() : inScene();
    // Cover rises to 1 at the midpoint and falls again, hiding the switch of scenes: t = 0.25
    // gives 0.5, alpha 128, and so does t = 0.75.
    const float cover = t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
    if (shown) shown->visit(renderer, parentToWorld);

    const Rect area = Director::getInstance().visibleRect();
    const Color4B color = premultipliedColour(
        Color4B(fadeColor_, static_cast<uint8_t>(std::lround(std::clamp(cover, 0.f, 1.f) * 255.f))));
    auto corner = [&](float x, float y) {
        Vertex v;
        v.x = x;
        v.y = y;
        v.color = color;
        return v;
    };
    const Vertex bl = corner(area.minX(), area.minY()), br = corner(area.maxX(), area.minY()),
                 tl = corner(area.minX(), area.maxY()), tr = corner(area.maxX(), area.maxY());
    DrawCommand command;
    command.blend = BlendFunc::premultiplied();
    command.vertices = {bl, br, tl, tl, br, tr};
    renderer.submit(std::move(command));
}

}  // namespace engine
