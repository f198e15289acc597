// Prints, for each landscape chunk file, the JSON parse time, the world build time, their ratio, and
// the slowest single step of frame-by-frame loading (the stall a streamed chunk can cause in a frame).
//
// usage: bench_scene_load [ASSETS_DIR] [REPEATS]
// Without built assets it measures the test fixtures instead.
#include "game/scene/b2dJson.h"

#include <json/reader.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// steady_clock never runs backwards, so a difference cannot be negative. The double keeps
// fractions of a microsecond.
double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Takes a copy because sorting reorders it. An even count gives the upper of the two middle
// values, so {1, 2, 3, 4} gives 3; an empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Tries the fixed names level_one_0.json to level_four_4.json, 20 at most, and skips those that do
// not exist. An empty result is what sends main to the fixtures.
std::vector<fs::path> chunkFiles(const fs::path& assets) {
    std::vector<fs::path> files;
    for (const char* base : {"level_one", "level_two", "level_three", "level_four"}) {
        for (int i = 0; i < 5; ++i) {
            fs::path p = assets / "levels" / (std::string(base) + "_" + std::to_string(i) + ".json");
            if (fs::is_regular_file(p)) files.push_back(p);
        }
    }
    return files;
}

std::vector<fs::path> fixtureFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(RF_SCENE_FIXTURES)) {
        if (entry.path().extension() == ".json" && entry.path().filename() != "not_json.json")
            files.push_back(entry.path());
    }
    // directory_iterator promises no order, so sorting keeps the rows in the same place from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Leaves comments uncollected and passes no error string, as the caller needs only the value and
// whether parsing succeeded.
bool parse(const std::string& text, Json::Value& value) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &value, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(RF_ASSETS_DIR);
    // atoi returns 0 for text that is not a number; max lifts that, and any negative count, to 1,
    // so each file is measured at least once.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    std::vector<fs::path> files = chunkFiles(assets);
    if (files.empty()) {
        std::printf("no chunk files under %s; measuring the test fixtures\n", assets.c_str());
        files = fixtureFiles();
    }
    std::printf("%-24s %8s %7s %7s %10s %10s %7s %12s %-7s %7s %12s\n", "file", "KiB", "bodies", "joints", "parse_us",
                "build_us", "build/p", "max_step_us", "(step)", "steps", "joints_step");

    double totalParse = 0, totalBuild = 0, worstStep = 0;
    for (const fs::path& file : files) {
        // The whole file is in memory before the first clock starts, so reading it is not part of
        // the parse time.
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value value;
        std::vector<double> parseTimes, buildTimes, maxSteps, jointSteps;
        // These live outside the repeat loop because the printed row needs them. Each repeat
        // overwrites them, while the vectors above collect one time per repeat for the medians.
        size_t bodies = 0, joints = 0, steps = 0, slowestAt = 0;
        for (int r = 0; r < repeats; ++r) {
            auto t0 = Clock::now();
            // The text is the same on each repeat, so a failure comes on the first one. It leaves
            // parseTimes empty, and the check after the loop then skips the row.
            if (!parse(text, value)) {
                std::printf("%-24s does not parse\n", file.filename().c_str());
                break;
            }
            parseTimes.push_back(microsSince(t0));

            // A new loader and world for each repeat, so no build starts with bodies left by the
            // one before.
            b2dJson loader;
            t0 = Clock::now();
            std::unique_ptr<b2World> world = loader.readFromValue(value);
            buildTimes.push_back(microsSince(t0));
            // Taken from the full build and used below to tell which kind of work a frame-by-frame
            // step did.
            bodies = loader.getBodies().size();
            joints = loader.getJoints().size();

            // Frame by frame as a streamed chunk is: into a running world, shifted one chunk on.
            b2dJson chunk;
            chunk.addFromValueFrameByFrame(value, world.get(), 1);
            double slowest = 0;
            steps = 0;
            // Each call does one step, and the last returns true. The increment runs before the
            // condition is tested again, so steps ends as the number of calls, that last one
            // included.
            for (bool done = false; !done; ++steps) {
                t0 = Clock::now();
                done = chunk.loadFrameByFrame();
                const double took = microsSince(t0);
                // The step after the last body makes every joint at once.
                if (steps == bodies) jointSteps.push_back(took);
                if (took > slowest) {
                    slowest = took;
                    slowestAt = steps;
                }
            }
            maxSteps.push_back(slowest);
        }
        // Also keeps the medians below from being taken over nothing, which would make b / p a
        // division by zero.
        if (parseTimes.empty()) continue;
        const double p = median(parseTimes), b = median(buildTimes), s = median(maxSteps);
        totalParse += p;
        totalBuild += b;
        // The largest of the files' medians, so one slow outlier in a single repeat does not set
        // it.
        worstStep = std::max(worstStep, s);
        // Steps count from 0: with 12 bodies, steps 0 to 11 each make a body, step 12 makes the
        // joints, and 13 onwards are images.
        const char* kind = slowestAt < bodies ? "body" : slowestAt == bodies ? "joints" : "image";
        std::printf("%-24s %8.1f %7zu %7zu %10.1f %10.1f %7.2f %12.1f %-7s %7zu %12.1f\n", file.filename().c_str(),
                    text.size() / 1024.0, bodies, joints, p, b, b / p, s, kind, steps, median(jointSteps));
    }
    std::printf(
        "total parse %.1f us, total build %.1f us, build/parse %.2f, slowest frame-by-frame step %.1f us"
        " (medians of %d runs)\n",
        totalParse, totalBuild, totalParse > 0 ? totalBuild / totalParse : 0.0, worstStep, repeats);
    return 0;
}
