// Prints what loading the forest run costs with its assets read from the asset folder and from
// assets.zip (the tree laid out like an APK), headless with the null renderer and null audio:
//  1. the files the loading scene and the level read, recorded through a source that notes each read
//     (the shared sheets, font and sounds are loaded beforehand by the splash scene, as in the game);
//  2. reading exactly those files through the file utilities: median wall time of a round, each way;
//  3. the whole load, from the loading scene until the run is on screen and two seconds of it have
//     streamed its first chunks: median wall time of a round, each way.
// Besides assets.zip as packed (pictures and sounds stored, texts deflated), the same tree packed with
// every member stored tells the zip source's own cost apart from inflating. Rounds alternate between
// the sources, all with the system's file cache warm.
//
// usage: bench_asset_load [ASSETS_DIR] [ASSETS_ZIP] [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/io/AssetSource.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/ScreenPoints.h"
#include "game/level/LoadingScene.h"
#include "game/level/SimpleLevel.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/screens/SplashScene.h"
#include "game/vehicles/Vehicle.h"
#include "tools/assetzip/ZipWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Passes reads through to the real source and, while recording, notes the entries read.
class RecordingSource final : public engine::AssetSource {
public:
    explicit RecordingSource(std::shared_ptr<const engine::AssetSource> inner) : inner_(std::move(inner)) {}
    bool contains(std::string_view entry) const override { return inner_->contains(entry); }
    std::optional<std::vector<uint8_t>> read(std::string_view entry, std::string* error) const override {
        auto bytes = inner_->read(entry, error);
        std::lock_guard lock(mutex_);
        if (recording_ && bytes && read_.insert(std::string(entry)).second) bytes_ += bytes->size();
        return bytes;
    }
    std::string describe() const override { return inner_->describe(); }
    std::string filesystemPath(std::string_view entry) const override { return inner_->filesystemPath(entry); }

    void record(bool on) {
        std::lock_guard lock(mutex_);
        recording_ = on;
    }
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return {read_.begin(), read_.end()};
    }
    size_t bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

private:
    std::shared_ptr<const engine::AssetSource> inner_;
    mutable std::mutex mutex_;
    bool recording_ = false;
    mutable std::set<std::string> read_;
    mutable size_t bytes_ = 0;
};

class Headless {
public:
    Headless() {
        engine::KeyValueStore::openShared(":memory:");
        engine::AudioEngine::setBackendFactory([log = std::make_shared<engine::AudioCallLog>()] {
            return std::make_unique<engine::NullAudioBackend>(log);
        });
        director_.setFrameSize(960.f, 640.f);
        director_.setDesignResolution(480.f, 320.f);
        director_.setContentScaleFactor(2.f);
        ScreenPoints::calculateScreenPoints(director_.visibleOrigin(), director_.visibleSize());
        director_.setRenderer(&renderer_);
    }
    ~Headless() { director_.setRenderer(nullptr); }

    // The splash scene's loading, unmeasured: what the game holds before a run is chosen.
    void preloadAsTheSplashDoes() {
        director_.runWithScene(SplashScene::scene());
        frames(int((10 * SplashScene::kTickSeconds + 0.1f) / kFrame));
    }

    // From the loading scene to the run on screen, then two seconds of the run; false if it never came.
    bool loadForestRun() {
        GameManager::getSharedGameManager()->setActiveLevelID(0);
        GameManager::getSharedGameManager()->setActiveVehicleID(Vehicle::VEHICLE_JEEP);
        director_.replaceScene(LoadingScene::scene());
        for (int i = 0; i < 600; ++i) {
            frame();
            engine::Scene* scene = director_.runningScene();
            if (scene && !scene->children().empty() && dynamic_cast<SimpleLevel*>(scene->children().front())) {
                frames(120);
                return true;
            }
        }
        return false;
    }

    // Everything a round loaded goes, so that the next one reads it all again.
    void forget() {
        director_.end();
        director_.mainLoop(0.f);
        GameManager::freeGameManager();
        LangManager::freeLangManager();
        engine::AudioEngine::end();
        engine::BitmapFont::purgeCache();
        engine::SpriteFrameCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
        engine::AutoreleasePool::current().drain();
    }

private:
    void frame() { director_.mainLoop(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    engine::Director& director_ = engine::Director::getInstance();
    engine::NullRenderer renderer_;
};

void use(const std::shared_ptr<const engine::AssetSource>& source) {
    engine::FileUtils::getInstance().setAssetSource(source);
    engine::FileUtils::getInstance().setSearchPaths({"medium"});
}

double timeLoad(Headless& host, const std::shared_ptr<const engine::AssetSource>& source, RecordingSource* recorder) {
    use(source);
    host.preloadAsTheSplashDoes();
    if (recorder) recorder->record(true);
    const auto start = Clock::now();
    const bool loaded = host.loadForestRun();
    const double ms = millisSince(start);
    if (recorder) recorder->record(false);
    host.forget();
    if (!loaded) {
        std::fprintf(stderr, "the forest run never came on screen from %s\n", source->describe().c_str());
        std::exit(1);
    }
    return ms;
}

double timeReads(const std::shared_ptr<const engine::AssetSource>& source, const std::vector<std::string>& names) {
    use(source);
    const auto start = Clock::now();
    size_t total = 0;
    for (const std::string& name : names) {
        const auto bytes = engine::FileUtils::getInstance().getDataFromFile(name);
        if (!bytes) {
            std::fprintf(stderr, "cannot read %s from %s\n", name.c_str(), source->describe().c_str());
            std::exit(1);
        }
        total += bytes->size();
    }
    const double ms = millisSince(start);
    return total > 0 ? ms : 0.0;
}

// The folder packed with every member stored, into the temporary folder; null when it cannot be made.
std::shared_ptr<const engine::AssetSource> storedCopyOf(const std::string& folder, std::string& path) {
    std::string error;
    auto members = assetzip::membersOfFolder(folder, "assets/", error);
    if (!members) return nullptr;
    for (assetzip::Member& m : *members) m.compress = false;
    path = (std::filesystem::temp_directory_path() / "rf-bench-assets-stored.zip").string();
    if (!assetzip::writeZip(path, *members, error)) return nullptr;
    return engine::openAssetSource(path, error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folderPath = argc > 1 ? argv[1] : RF_ASSETS_DIR;
    const std::string zipPath = argc > 2 ? argv[2] : RF_ASSETS_ZIP;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;

    std::string error;
    std::shared_ptr<const engine::AssetSource> folder = engine::openAssetSource(folderPath, error);
    const auto openStart = Clock::now();
    std::shared_ptr<const engine::AssetSource> zip = engine::openAssetSource(zipPath, error);
    const double openMs = millisSince(openStart);
    if (!folder || !zip) {
        std::fprintf(stderr, "bench_asset_load: %s\n", error.c_str());
        return 1;
    }
    std::string storedPath;
    std::shared_ptr<const engine::AssetSource> stored = storedCopyOf(folderPath, storedPath);
    if (!stored) {
        std::fprintf(stderr, "bench_asset_load: cannot pack %s with every member stored\n", folderPath.c_str());
        return 1;
    }

    // Which files the loading scene and the level read, with their names as the game asks for them.
    Headless host;
    auto recorder = std::make_shared<RecordingSource>(folder);
    timeLoad(host, recorder, recorder.get());
    const std::vector<std::string> names = recorder->entries();

    const std::shared_ptr<const engine::AssetSource> sources[] = {folder, zip, stored};
    std::vector<double> load[3], read[3];
    for (int i = 0; i < rounds; ++i)
        for (int k = 0; k < 3; ++k) load[k].push_back(timeLoad(host, sources[k], nullptr));
    for (int i = 0; i < rounds * 5; ++i)
        for (int k = 0; k < 3; ++k) read[k].push_back(timeReads(sources[k], names));
    std::filesystem::remove(storedPath);

    std::printf("forest run: the loading scene and the level read %zu files, %.2f MB:\n", names.size(),
                double(recorder->bytes()) / (1024.0 * 1024.0));
    for (const std::string& name : names) std::printf("  %s\n", name.c_str());
    std::printf("opening %s: %.2f ms\n", zipPath.c_str(), openMs);
    std::printf("median wall time of a round (%d rounds)       folder   zip as packed  zip all stored\n", rounds);
    auto row = [](const char* what, const std::vector<double>* figures) {
        const double f = median(figures[0]), z = median(figures[1]), s = median(figures[2]);
        std::printf("%-44s %7.2f ms %8.2f ms %4.2fx %7.2f ms %4.2fx\n", what, f, z, z / f, s, s / f);
    };
    row("reading those files", read);
    row("loading the run (loading scene to 2 s in)", load);
    return 0;
}
