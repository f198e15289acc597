// What two-sided chains (the loader's default for scenes that do not ask for one-sided ones) would cost
// on our own terrain: each landscape chunk built as shipped (one-sided) and with its world property
// removed (two-sided), with its fixture count, build time and the time of 600 world steps with 40 boxes
// dropped along the ground and sliding on it (touching: contacts touching at the end, one-sided/two-sided).
//
// usage: bench_chain_sides [ASSETS_DIR] [REPEATS]
#include "game/scene/b2dJson.h"

#include <json/reader.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its values by copy, so the sort leaves the caller's order alone. An even count gives the
// upper of the two middle values: 4 repeats pick index 2 of 0 to 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Works on its own copy, so the caller's value keeps its properties and can still be built as
// shipped.
Json::Value withoutProperties(Json::Value value) {
    value.removeMember("customProperties");
    return value;
}

struct Figures {
    int fixtures = 0, touching = 0;
    double buildMs = 0, stepMs = 0;
};

// Each repeat builds and steps a new world from the same parsed value, so no repeat starts with
// bodies already moved. The times are medians over the repeats; the two counts are those of the
// last repeat.
Figures measure(const Json::Value& value, int repeats) {
    Figures out;
    std::vector<double> builds, steps;
    for (int r = 0; r < repeats; ++r) {
        b2dJson loader;
        // JSON parsing happened before the call, so the build time covers only turning the parsed
        // value into a world.
        auto t0 = Clock::now();
        std::unique_ptr<b2World> world = loader.readFromValue(value);
        builds.push_back(millisSince(t0));
        // Reset for each repeat, or the count would add up over them. The walk runs before the
        // boxes are created, so their 40 fixtures are not counted.
        out.fixtures = 0;
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                ++out.fixtures;
                // Ground waits inactive in the file until the level dresses it.
                if (f->GetType() == b2Shape::e_chain) b->SetEnabled(true);
            }
        }
        // The boxes start 24 m apart, from x = 10 to x = 10 + 39 * 24 = 946, all at height 60 and
        // moving right at 6 m/s.
        for (int i = 0; i < 40; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(10.f + float(i) * 24.f, 60.f);
            def.linearVelocity.Set(6.f, 0.f);
            b2Body* box = world->CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(0.5f, 0.5f);
            box->CreateFixture(&shape, 1.f)->SetFriction(0.2f);
        }
        // Restarted here so that creating the boxes and enabling the ground stay out of the step
        // time.
        t0 = Clock::now();
        for (int s = 0; s < 600; ++s) world->Step(1.f / 60.f, 8, 3);
        steps.push_back(millisSince(t0));
        out.touching = 0;
        // Box2D also lists contacts whose bounding boxes merely overlap, so each one is asked
        // whether its shapes really touch.
        for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) out.touching += c->IsTouching() ? 1 : 0;
    }
    out.buildMs = median(builds);
    out.stepMs = median(steps);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(RF_ASSETS_DIR);
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one time to
    // take a median of.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::printf("%-22s %9s %9s %10s %10s %10s %10s %9s\n", "chunk", "fixt_one", "fixt_two", "build1_ms", "build2_ms",
                "step1_ms", "step2_ms", "touching");
    Figures one, two;
    int chunks = 0;
    for (const char* base : {"level_one", "level_two", "level_three", "level_four"}) {
        for (int i = 0; i < 5; ++i) {
            fs::path file = assets / "levels" / (std::string(base) + "_" + std::to_string(i) + ".json");
            std::ifstream in(file, std::ios::binary);
            // A chunk that cannot be opened is passed over without a message and does not count
            // towards the total.
            if (!in) continue;
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Json::Value value;
            Json::CharReaderBuilder builder;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr)) continue;
            Figures a = measure(value, repeats), b = measure(withoutProperties(value), repeats);
            std::printf("%-22s %9d %9d %10.2f %10.2f %10.2f %10.2f %4d/%-4d\n", file.filename().c_str(), a.fixtures,
                        b.fixtures, a.buildMs, b.buildMs, a.stepMs, b.stepMs, a.touching, b.touching);
            // The totals are sums of each chunk's medians, not medians of whole passes. Touching
            // contacts are not summed.
            one.fixtures += a.fixtures, one.buildMs += a.buildMs, one.stepMs += a.stepMs;
            two.fixtures += b.fixtures, two.buildMs += b.buildMs, two.stepMs += b.stepMs;
            ++chunks;
        }
    }
    // With no chunk measured the sums are all 0, and the ratios below would divide by zero.
    if (chunks == 0) {
        std::printf("no chunk files under %s\n", assets.c_str());
        return 0;
    }
    std::printf("%-22s %9d %9d %10.2f %10.2f %10.2f %10.2f  (two/one: build %.2f, steps %.2f; medians of %d)\n",
                "all chunks", one.fixtures, two.fixtures, one.buildMs, two.buildMs, one.stepMs, two.stepMs,
                two.buildMs / one.buildMs, two.stepMs / one.stepMs, repeats);
    return 0;
}
