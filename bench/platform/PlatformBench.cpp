// Prints figures of the platform surface's touch path, the way a phone's GL thread feeds it: the game
// library started through engine::Platform (null renderer, the real assets), on its menu and in a run of
// the forest with the jeep, pedal touches of two pointers.
//  1. heap allocations per touch event (a counting operator new in this program): through the JNI entries
//     of hosts/android (single-pointer began/ended, arrays for moved), through Platform's own entries, and
//     of those the dispatch into the game (InputDispatcher and the layers) measured apart;
//  2. CPU time per touch event and per frame of the run (null renderer: the game's own work), so that
//     the JNI's share of a frame can be put against it (the JVM's transition cost is measured by the phone
//     bench, run_phone_bench.py).
//
// usage: bench_platform [ASSETS_DIR]
#include <jni.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderer.h"
#include "game/level/LoadingScene.h"
#include "game/progress/GameManager.h"
#include "hosts/android/EngineRendererEntries.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

// Java arrays as the entries see them: a JNIEnv whose array functions read plain buffers.
struct FakeArray {
    std::vector<jint> ints;
    std::vector<jfloat> floats;
};
jsize JNICALL arrayLength(JNIEnv*, jarray a) {
    auto* f = reinterpret_cast<FakeArray*>(a);
    return jsize(f->ints.empty() ? f->floats.size() : f->ints.size());
}
void JNICALL intRegion(JNIEnv*, jintArray a, jsize start, jsize n, jint* out) {
    std::memcpy(out, reinterpret_cast<FakeArray*>(a)->ints.data() + start, size_t(n) * sizeof(jint));
}
void JNICALL floatRegion(JNIEnv*, jfloatArray a, jsize start, jsize n, jfloat* out) {
    std::memcpy(out, reinterpret_cast<FakeArray*>(a)->floats.data() + start, size_t(n) * sizeof(jfloat));
}

struct Env {
    JNINativeInterface_ table{};
    JNIEnv env{};
    Env() {
        table.GetArrayLength = arrayLength;
        table.GetIntArrayRegion = intRegion;
        table.GetFloatArrayRegion = floatRegion;
        env.functions = &table;
    }
};

double cpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Platform::shared().frame(1.0 / 60.0);
}

struct Figures {
    double allocationsPerEvent;
    double microsPerEvent;
};

// One cycle: right pedal down, left pedal down, both moved (an array of two), left up, right up; one
// frame after each cycle so the game sees it. Allocations and CPU of the touch calls only.
template <typename Cycle>
Figures measure(int cycles, Cycle&& cycle) {
    long allocations = 0;
    double cpu = 0;
    for (int i = 0; i < cycles; ++i) {
        const long a0 = gAllocations.load();
        const double c0 = cpuMicros();
        cycle();
        cpu += cpuMicros() - c0;
        allocations += gAllocations.load() - a0;
        frames(1);
    }
    const double events = cycles * 5.0;
    return {double(allocations) / events, cpu / events};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : RF_ASSETS_DIR;
    engine::AudioEngine::setBackendFactory([] { return std::make_unique<engine::NullAudioBackend>(); });
    engine::NullRenderer null;
    auto& director = engine::Director::getInstance();
    director.setRenderer(&null);
    auto& platform = engine::Platform::shared();
    const auto files = std::filesystem::temp_directory_path() / ("bench_platform_" + std::to_string(getpid()));
    engine::Platform::Config config;
    config.frameWidth = 480;
    config.frameHeight = 320;
    config.assets = assets;
    config.writableFolder = files.string();
    config.drawing = engine::Platform::Drawing::Host;
    std::string error;
    if (!platform.start(config, error)) {
        std::fprintf(stderr, "bench_platform: %s\n", error.c_str());
        return 1;
    }
    if (std::getenv("BENCH_EVENTS")) engine::EventLog::setStream(&std::cout);
    frames(600);  // the splash, then the menu's intro

    Env jni;
    FakeArray ids{{0, 1}, {}}, xs{{}, {400.f, 80.f}}, ys{{}, {200.f, 200.f}};
    auto viaJni = [&] {
        Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesBegan(&jni.env, nullptr, 0, 400.f, 200.f);
        Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesBegan(&jni.env, nullptr, 1, 80.f, 200.f);
        Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesMoved(
            &jni.env, nullptr, reinterpret_cast<jintArray>(&ids), reinterpret_cast<jfloatArray>(&xs),
            reinterpret_cast<jfloatArray>(&ys));
        Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesEnded(&jni.env, nullptr, 1, 80.f, 200.f);
        Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesEnded(&jni.env, nullptr, 0, 400.f, 200.f);
    };
    const engine::TouchPoint right{0, {400.f, 200.f}}, left{1, {80.f, 200.f}};
    const engine::TouchPoint both[] = {right, left};
    auto viaPlatform = [&] {
        platform.touchesBegan({&right, 1});
        platform.touchesBegan({&left, 1});
        platform.touchesMoved(both);
        platform.touchesEnded({&left, 1});
        platform.touchesEnded({&right, 1});
    };
    auto& dispatcher = engine::InputDispatcher::shared();
    auto dispatchOnly = [&] {
        dispatcher.touchesInFrame(engine::TouchPhase::Began, std::span<const engine::TouchPoint>(&right, 1));
        dispatcher.touchesInFrame(engine::TouchPhase::Began, std::span<const engine::TouchPoint>(&left, 1));
        dispatcher.touchesInFrame(engine::TouchPhase::Moved, std::span<const engine::TouchPoint>(both));
        dispatcher.touchesInFrame(engine::TouchPhase::Ended, std::span<const engine::TouchPoint>(&left, 1));
        dispatcher.touchesInFrame(engine::TouchPhase::Ended, std::span<const engine::TouchPoint>(&right, 1));
    };

    auto report = [&](const char* where) {
        // Short enough that the run's clock does not run out meanwhile (the cycles each take a frame).
        measure(20, viaJni);  // warm: scratch buffers reach their size
        const Figures jniFig = measure(300, viaJni);
        const Figures platformFig = measure(300, viaPlatform);
        const Figures dispatchFig = measure(300, dispatchOnly);
        std::printf(
            "%s: allocations per touch event: JNI entries %.2f, Platform entries %.2f, of which the "
            "game's dispatch %.2f (the surface's own part %.2f)\n",
            where, jniFig.allocationsPerEvent, platformFig.allocationsPerEvent, dispatchFig.allocationsPerEvent,
            jniFig.allocationsPerEvent - dispatchFig.allocationsPerEvent);
        std::printf("%s: CPU per touch event: JNI entries %.2f us, Platform entries %.2f us, dispatch alone %.2f us\n",
                    where, jniFig.microsPerEvent, platformFig.microsPerEvent, dispatchFig.microsPerEvent);
    };
    report("menu");

    // Into a run, as the garage's start button does.
    GameManager::getSharedGameManager()->setActiveLevelID(0);
    GameManager::getSharedGameManager()->setActiveVehicleID(0);
    director.pushScene(LoadingScene::scene());
    frames(120);
    report("run");

    // The game's own frame, for the share the JNI takes of it (pedal held, as in play).
    platform.touchesBegan({&right, 1});
    std::vector<double> cpu;
    for (int i = 0; i < 600; ++i) {
        const double c0 = cpuMicros();
        frames(1);
        cpu.push_back(cpuMicros() - c0);
    }
    platform.touchesEnded({&right, 1});
    std::sort(cpu.begin(), cpu.end());
    double sum = 0;
    for (double c : cpu) sum += c;
    std::printf("run: frame CPU with the null renderer: mean %.1f us, median %.1f us over %zu frames\n",
                sum / double(cpu.size()), cpu[cpu.size() / 2], cpu.size());

    platform.shutDown();
    director.setRenderer(nullptr);
    std::filesystem::remove_all(files);
    return 0;
}
