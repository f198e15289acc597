// How long particle effects take per frame: simulating them, and turning a batch of them into its one
// draw command. Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include "engine/core/Ref.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

ParticleConfig dust(int maxParticles) {
    ParticleConfig c;
    c.maxParticles = maxParticles;
    c.lifespan = 0.8f;
    c.lifespanVariance = 0.2f;
    c.angle = 120.f;
    c.angleVariance = 30.f;
    c.speed = 80.f;
    c.speedVariance = 20.f;
    c.gravity = {0.f, -150.f};
    c.startColor = {0.6f, 0.5f, 0.3f, 1.f};
    c.finishColor = {0.6f, 0.5f, 0.3f, 0.f};
    c.startSize = 12.f;
    c.finishSize = 24.f;
    c.rotationEnd = 180.f;
    return c;
}

// One emitter of N particles at its steady state, one 1/60 s step per iteration.
void BM_EmitterStep(benchmark::State& state) {
    ParticleEmitter emitter(dust(int(state.range(0))), 1);
    for (int i = 0; i < 120; ++i) emitter.update(1.f / 60.f);
    for (auto _ : state) {
        emitter.update(1.f / 60.f);
        benchmark::DoNotOptimize(emitter.particles().data());
    }
    state.counters["particles"] = double(emitter.particleCount());
}
BENCHMARK(BM_EmitterStep)->Arg(120)->Arg(500)->Arg(5000);

// A batch of S systems of 120 particles (the vehicle's dust): step every system and draw the batch.
void BM_BatchFrame(benchmark::State& state) {
    RefPtr<Texture> texture = Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "bench-white");
    RefPtr<ParticleBatch> batch = ParticleBatch::createWithTexture(texture.get(), 120);
    for (int64_t i = 0; i < state.range(0); ++i) {
        ParticleSystem* system = ParticleSystem::createWithConfig(dust(120), texture.get());
        system->setPosition(float(i * 40), 100.f);
        batch->addChild(system, 0);
    }
    AutoreleasePool::current().drain();
    for (int i = 0; i < 120; ++i)
        for (Node* child : batch->children()) child->update(1.f / 60.f);
    NullRenderer renderer;
    for (auto _ : state) {
        for (Node* child : batch->children()) child->update(1.f / 60.f);
        renderer.beginFrame({0, 0, 480, 320}, {});
        batch->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
    }
    state.counters["draws"] = double(renderer.drawCalls());
    state.counters["vertices"] = double(renderer.vertexCount());
}
BENCHMARK(BM_BatchFrame)->Arg(2)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
