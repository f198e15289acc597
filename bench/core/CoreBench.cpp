// The scene graph's own cost per frame: N colour layers, each with an endless action sequence, an
// interval timer and a per-frame update, driven by the director and drawn into the null renderer.
#include <benchmark/benchmark.h>

#include "engine/core/ColorLayer.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"

namespace {

class Busy : public engine::ColorLayer {
public:
    // Returns null if the layer cannot be initialised, after releasing it. On success the layer is
    // autoreleased, so the caller owns no reference and has to add it to a parent to keep it.
    static Busy* create() {
        auto* layer = new Busy();
        if (!layer->initWithColor({200, 100, 50, 255}, 8.f, 8.f)) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    void update(float dt) override { elapsed_ += dt; }

private:
    float elapsed_ = 0.f;
};

void BM_FrameOfBusyNodes(benchmark::State& state) {
    engine::Director& director = engine::Director::getInstance();
    engine::NullRenderer renderer;
    director.setRenderer(&renderer);
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < state.range(0); ++i) {
        Busy* node = Busy::create();
        // Positions wrap within 480 by 320: node 500 sits at (20, 180).
        node->setPosition(static_cast<float>(i % 480), static_cast<float>(i % 320));
        // One cycle lasts 2 s, or 120 frames, and its two moves cancel out, so nodes do not drift
        // however long the benchmark runs.
        node->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(0.5f, {10.f, 0.f}), engine::FadeTo::create(0.5f, 128),
                                      engine::MoveBy::create(0.5f, {-10.f, 0.f}), engine::FadeTo::create(0.5f, 255)})));
        // Due about every sixth frame; the empty callback leaves just the timer's own cost.
        node->schedule(
            "tick", [](float) {}, 0.1f);
        node->scheduleUpdate();
        scene->addChild(node);
    }
    director.runWithScene(scene);
    // One frame runs untimed, keeping first-frame work out of the measurement.
    director.mainLoop(1.f / 60.f);
    for (auto _ : state) director.mainLoop(1.f / 60.f);
    state.counters["draws"] = static_cast<double>(renderer.drawCalls());
    // The director outlives this function but the renderer is local, so its pointer must be
    // cleared before returning, after the closing frame has run.
    director.end();
    director.mainLoop(0.f);
    director.setRenderer(nullptr);
}
BENCHMARK(BM_FrameOfBusyNodes)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
