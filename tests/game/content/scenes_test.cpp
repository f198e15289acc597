// Checks over the generated physics scenes: the names the game looks up, activation and sensors as the level
// expects them, chain direction and ghost vertices, joins between chunks, star numbering and clock spacing.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"

namespace {

const std::string kAssets = RF_ASSETS_DIR;
const std::string kContent = RF_CONTENT_DIR;
// The vehicle and landscape names come from the game's own catalogues, so the files checked here
// are those the game asks for by these names.
const std::vector<std::string> kKinds = vehicle_catalogue::baseNames();
const std::vector<std::string> kLandscapes = landscape_catalogue::chunkBases();
constexpr int kFiles = 5;
// Length of one chunk in metres. With five files a landscape's cycle is 5000 m long, and a place
// in file n lies n * 1000 m further along it.
constexpr float kChunk = 1000.0f;

// A file that can't be read or parsed is reported once with its path. The caller gets a null value
// and goes on, so it needs its own check where an empty scene would break it.
Json::Value readJson(const std::string& path) {
    std::ifstream in(path);
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    if (!in || !Json::parseFromStream(builder, in, &root, &errors)) {
        ADD_FAILURE() << path << ": " << (in ? errors : "cannot open");
        return Json::Value();
    }
    return root;
}

// Floats as the scene editor writes them: a number, or eight upper-case hex digits of the IEEE-754 bits.
float num(const Json::Value& v) {
    if (v.isString()) {
        const std::string s = v.asString();
        EXPECT_EQ(s.size(), 8u) << s;
        // The hex digits are the bits of the float and not its value, so they are copied and not
        // converted: "3F800000" becomes 1.0.
        std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
        EXPECT_EQ(s.find_first_of("abcdef"), std::string::npos) << "hex floats are upper case: " << s;
        float out = 0;
        std::memcpy(&out, &bits, sizeof out);
        return out;
    }
    // A missing value reads as 0.
    return v.isNull() ? 0.0f : v.asFloat();
}

struct Point {
    float x = 0, y = 0;
};

// A vector that is missing, or written as anything but an object, reads as the origin.
Point vec(const Json::Value& v) { return v.isObject() ? Point{num(v["x"]), num(v["y"])} : Point{}; }

// The coordinates are stored as two parallel arrays: x [1, 2] with y [3, 4] gives the points (1,
// 3) and (2, 4). Arrays of different lengths are reported, and the loop then follows the x array.
std::vector<Point> points(const Json::Value& v) {
    std::vector<Point> out;
    EXPECT_EQ(v["x"].size(), v["y"].size());
    for (Json::ArrayIndex i = 0; i < v["x"].size(); ++i) {
        out.push_back({num(v["x"][i]), num(v["y"][i])});
    }
    return out;
}

// The results point into the scene, so the scene must outlive them and stay unchanged. Callers
// that take the first element check the size before or use at(), which throws when there is none.
std::vector<const Json::Value*> bodiesNamed(const Json::Value& scene, const std::string& name) {
    std::vector<const Json::Value*> out;
    for (const Json::Value& b : scene["body"]) {
        if (b["name"].asString() == name) {
            out.push_back(&b);
        }
    }
    return out;
}

// Returns the first match, or null if there is none. The pointer leads into the body passed in.
const Json::Value* fixtureNamed(const Json::Value& body, const std::string& name) {
    for (const Json::Value& f : body["fixture"]) {
        if (f["name"].asString() == name) {
            return &f;
        }
    }
    return nullptr;
}

const Json::Value* jointNamed(const Json::Value& scene, const std::string& name) {
    for (const Json::Value& j : scene["joint"]) {
        if (j["name"].asString() == name) {
            return &j;
        }
    }
    return nullptr;
}

// Highest and lowest y of a fixture's shape in its body's frame.
std::pair<float, float> yRange(const Json::Value& fixture) {
    if (fixture.isMember("circle")) {
        const float r = num(fixture["circle"]["radius"]);
        const float cy = vec(fixture["circle"]["center"]).y;
        return {cy - r, cy + r};
    }
    // Whatever isn't a circle is read as a polygon here. It needs at least one vertex, because the
    // iterators of an empty list can't be dereferenced.
    std::vector<Point> ps = points(fixture["polygon"]["vertices"]);
    auto [lo, hi] = std::minmax_element(ps.begin(), ps.end(), [](Point a, Point b) { return a.y < b.y; });
    return {lo->y, hi->y};
}

std::string levelPath(const std::string& land, int file) {
    return kAssets + "/levels/" + land + "_" + std::to_string(file) + ".json";
}

// The ground line of a chunk file, left to right, from its chains.
std::vector<Point> groundLine(const Json::Value& scene) {
    std::vector<Point> out;
    const Json::Value& ground = *bodiesNamed(scene, "ground_body").at(0);
    // Stops at the first number without a fixture, so chains after a hole in the numbering would
    // be left out. The chain test below checks that there is no such hole.
    for (int i = 0;; ++i) {
        const Json::Value* f = fixtureNamed(ground, "level_fixture" + std::to_string(i));
        if (f == nullptr) {
            break;
        }
        std::vector<Point> ps = points((*f)["chain"]["vertices"]);
        out.insert(out.end(), ps.begin(), ps.end());
    }
    // The chains are stored from right to left, so sorting by x turns the points round and also
    // puts the chains in order. A point shared by two chains stays in twice.
    std::sort(out.begin(), out.end(), [](Point a, Point b) { return a.x < b.x; });
    return out;
}

TEST(Scenes, EveryFileParsesAsABox2dScene) {
    std::vector<std::string> files = {kAssets + "/levels/menu.json"};
    for (const std::string& kind : kKinds) {
        files.push_back(kAssets + "/cars/" + kind + ".json");
    }
    for (const std::string& land : kLandscapes) {
        for (int n = 0; n < kFiles; ++n) {
            files.push_back(levelPath(land, n));
        }
    }
    for (const std::string& path : files) {
        const Json::Value scene = readJson(path);
        ASSERT_TRUE(scene.isObject()) << path;
        EXPECT_LT(vec(scene["gravity"]).y, 0.0f) << path;
        ASSERT_TRUE(scene["body"].isArray()) << path;
        for (const Json::Value& body : scene["body"]) {
            EXPECT_TRUE(body["type"].isInt()) << path;
            if (body["type"].asInt() == 2) {
                // the reader applies mass data after the fixtures: a dynamic body without it would weigh 1 kg
                EXPECT_GT(num(body["massData-mass"]), 0.0f) << path << " " << body["name"].asString();
            }
            for (const Json::Value& f : body["fixture"]) {
                // Each isMember counts as 0 or 1, so the sum is the number of shapes in the
                // fixture.
                const int shapes = f.isMember("circle") + f.isMember("edge") + f.isMember("chain") +
                                   f.isMember("polygon") + f.isMember("loop");
                EXPECT_EQ(shapes, 1) << path << " " << body["name"].asString();
                if (f.isMember("polygon")) {
                    const std::size_t n = f["polygon"]["vertices"]["x"].size();
                    // Box2D polygons need at least 3 vertices and by default take no more than 8.
                    EXPECT_TRUE(n >= 3 && n <= 8) << path;
                }
            }
        }
        for (const Json::Value& joint : scene["joint"]) {
            // Joints refer to bodies by their index in the body array, so an index at or past its
            // size would point at nothing.
            EXPECT_LT(joint["bodyA"].asUInt(), scene["body"].size()) << path;
            EXPECT_LT(joint["bodyB"].asUInt(), scene["body"].size()) << path;
        }
    }
}

// Checks one vehicle whose items carry the given name prefix ("" in its own file, "jeep_" in the showcase).
void checkVehicle(const Json::Value& scene, const std::string& kind, const std::string& p, bool motors) {
    SCOPED_TRACE(kind + " (prefix '" + p + "')");
    auto chassisList = bodiesNamed(scene, p + "car_body");
    ASSERT_EQ(chassisList.size(), 1u);
    const Json::Value& chassis = *chassisList[0];
    EXPECT_EQ(chassis["type"].asInt(), 2);
    std::vector<std::string> wheels = {"rear_wheel", "front_wheel"};
    // Only the truck has a third wheel, with a joint of its own.
    if (kind == "truck") {
        wheels.push_back("middle_wheel");
    }
    const Point c = vec(chassis["position"]);
    float lowestWheel = 1e9f;
    for (const std::string& w : wheels) {
        auto list = bodiesNamed(scene, p + w);
        ASSERT_EQ(list.size(), 1u) << w;
        const Json::Value* fx = fixtureNamed(*list[0], p + w + "_fx");
        ASSERT_NE(fx, nullptr) << w;
        ASSERT_TRUE(fx->isMember("circle")) << w;
        // The wheel's lowest point is taken relative to the chassis, because the sensor's vertices
        // are measured from there too. A wheel at y 0.5 with radius 0.4 under a chassis at y 1.0
        // gives -0.9.
        lowestWheel = std::min(lowestWheel, vec((*list[0])["position"]).y - num((*fx)["circle"]["radius"]) - c.y);
        // The joint is named after the part of the wheel's name before the underscore:
        // "rear_wheel" gives "rear_drivejoint".
        const std::string jointName = p + w.substr(0, w.find('_')) + "_drivejoint";
        const Json::Value* joint = jointNamed(scene, jointName);
        ASSERT_NE(joint, nullptr) << jointName;
        EXPECT_EQ((*joint)["type"].asString(), "wheel");
        // The axis is given in the chassis' frame and points straight up, so the springs work up
        // and down and not along the road.
        const Point axis = vec((*joint)["localAxisA"]);
        EXPECT_FLOAT_EQ(axis.x, 0.0f);
        EXPECT_FLOAT_EQ(axis.y, 1.0f);
        EXPECT_EQ((*joint)["enableMotor"].asBool(), motors);
        EXPECT_GT(num((*joint)["springFrequency"]), 0.0f);
        // Addresses are compared, not names: the joint's index must lead to the very chassis and
        // wheel found above, with the chassis as the first body.
        EXPECT_EQ(&scene["body"][(*joint)["bodyA"].asUInt()], &chassis);
        EXPECT_EQ(&scene["body"][(*joint)["bodyB"].asUInt()], list[0]);
    }
    float chassisBottom = 1e9f, chassisTop = -1e9f, chassisLeft = 1e9f, chassisRight = -1e9f;
    for (const Json::Value& f : chassis["fixture"]) {
        // Sensors don't collide, so only solid fixtures count towards the size of the chassis. The
        // sensor checked below would otherwise be measured against itself.
        if (!f["sensor"].asBool()) {
            auto [lo, hi] = yRange(f);
            chassisBottom = std::min(chassisBottom, lo);
            chassisTop = std::max(chassisTop, hi);
            for (const Point& q : points(f["polygon"]["vertices"])) {
                chassisLeft = std::min(chassisLeft, q.x);
                chassisRight = std::max(chassisRight, q.x);
            }
        }
    }
    const Json::Value* air = fixtureNamed(chassis, p + "air_sensor");
    ASSERT_NE(air, nullptr);
    EXPECT_TRUE((*air)["sensor"].asBool());
    auto [airLow, airHigh] = yRange(*air);
    // A vehicle standing on a bumper is not in the air: the sensor covers the chassis' ends and lower half.
    EXPECT_GT(airHigh, chassisBottom + 0.1f) << "the air sensor rises up the chassis' ends";
    EXPECT_LT(airHigh, chassisTop) << "but not to the roof";
    float airLeft = 1e9f, airRight = -1e9f;
    for (const Point& q : points((*air)["polygon"]["vertices"])) {
        airLeft = std::min(airLeft, q.x);
        airRight = std::max(airRight, q.x);
    }
    EXPECT_LE(airLeft, chassisLeft) << "and reaches past the rear bumper";
    EXPECT_GE(airRight, chassisRight) << "and the front one";
    // With a lowest wheel point of -0.9 the sensor's lower edge has to lie between -1.2 and -0.9.
    EXPECT_LT(airLow, lowestWheel) << "and reaches below the wheels, so it touches the ground while they do";
    EXPECT_GT(airLow, lowestWheel - 0.3f) << "but not so far that it touches in the air";

    // The crash sensor may sit on the chassis, on a head or on both, so the bodies are searched
    // one by one and at least one hit is required.
    std::vector<const Json::Value*> crash;
    for (const Json::Value& b : scene["body"]) {
        if (const Json::Value* f = fixtureNamed(b, p + "explode_sensor")) {
            EXPECT_TRUE((*f)["sensor"].asBool());
            crash.push_back(f);
        }
    }
    ASSERT_FALSE(crash.empty());
    if (const Json::Value* roof = fixtureNamed(chassis, p + "explode_sensor")) {
        EXPECT_GE(yRange(*roof).second, chassisTop) << "the crash sensor sits on the roof";
    }
    const bool hasHead = kind == "quad" || kind == "buggy";
    auto heads = bodiesNamed(scene, p + "head_body");
    EXPECT_EQ(heads.size(), hasHead ? 1u : 0u);
    // The size is tested again because a failed EXPECT doesn't end the function, and an empty list
    // must not be indexed.
    if (hasHead && heads.size() == 1) {
        EXPECT_NE(fixtureNamed(*heads[0], p + "explode_sensor"), nullptr) << "a head on the ground is a crash";
        EXPECT_GT(vec((*heads[0])["position"]).y, c.y);
    }
}

TEST(Scenes, VehicleFilesHoldWhatTheVehicleLooksUp) {
    for (const std::string& kind : kKinds) {
        const Json::Value scene = readJson(kAssets + "/cars/" + kind + ".json");
        // In its own file a vehicle has no name prefix and its joints have their motors switched
        // on; in the showcase it is the other way round.
        checkVehicle(scene, kind, "", true);
    }
}

TEST(Scenes, ShowcaseHoldsAllEightVehiclesUnderTheirPrefixesLeftOfTheMiddle) {
    const Json::Value scene = readJson(kAssets + "/levels/menu.json");
    ASSERT_EQ(bodiesNamed(scene, "ground_body").size(), 1u);
    EXPECT_NE(fixtureNamed(*bodiesNamed(scene, "ground_body")[0], "level_fixture0"), nullptr);
    for (const std::string& kind : kKinds) {
        checkVehicle(scene, kind, kind + "_", false);
        auto chassis = bodiesNamed(scene, kind + "_car_body");
        ASSERT_EQ(chassis.size(), 1u);
        // At 32 points per metre, 240 points are 7.5 m, the middle of a screen 480 points wide.
        EXPECT_LT(vec((*chassis[0])["position"]).x, 240.0f / 32.0f) << kind;
    }
    for (const Json::Value& b : scene["body"]) {
        EXPECT_FALSE(b["name"].asString().empty()) << "every showcase body carries its vehicle's prefix";
    }
}

TEST(Scenes, ChunkBodiesAreInactiveAndPickupsAreSensors) {
    const std::set<std::string> pickups = {"coin", "timeAdder"};
    for (const std::string& land : kLandscapes) {
        for (int n = 0; n < kFiles; ++n) {
            const Json::Value scene = readJson(levelPath(land, n));
            std::map<std::string, int> counts;
            for (const Json::Value& b : scene["body"]) {
                const std::string name = b["name"].asString();
                // rfind with position 0 matches only at the start of the name, so it is a test for
                // the prefix.
                const bool star = name.rfind("star", 0) == 0;
                // Stars carry numbers in their names, so they are counted together under one key.
                ++counts[star ? "star" : name];
                // A body that doesn't mention "active" counts as active, so the files must switch
                // it off explicitly.
                EXPECT_FALSE(b.get("active", true).asBool()) << land << n << " " << name << " is active";
                if (star || pickups.count(name) != 0) {
                    // Without a fixture the loop below would have nothing to check and the pickup
                    // would pass.
                    ASSERT_GT(b["fixture"].size(), 0u);
                    for (const Json::Value& f : b["fixture"]) {
                        EXPECT_TRUE(f["sensor"].asBool()) << land << n << " " << name;
                    }
                }
            }
            EXPECT_EQ(counts["ground_body"], 1) << land << n;
            EXPECT_EQ(counts["wall_body"], 1) << land << n;
            EXPECT_EQ(counts["star"], 20) << land << n;
            // Coins are few on purpose: each is worth the multiplier, which grows with the distance.
            EXPECT_GE(counts["coin"], 10) << land << n;
            // The last file may lie wholly in the gap across the wrap, the widest of the cycle.
            if (n + 1 < kFiles) {
                EXPECT_GE(counts["timeAdder"], 1) << land << n;
            }
            // Four names have to be there: ground_body, wall_body, star and coin. Planks and
            // clocks add one each if they occur, so a file with both has six names, and any
            // further name breaks the equation.
            EXPECT_EQ(counts.size(), counts.count("bridge_part") + counts.count("timeAdder") + 4u)
                << land << n << ": unexpected body names";
        }
    }
}

TEST(Scenes, StarsAreNumberedTwentyPerFileAcrossTheLandscape) {
    for (const std::string& land : kLandscapes) {
        for (int n = 0; n < kFiles; ++n) {
            const Json::Value scene = readJson(levelPath(land, n));
            std::set<int> numbers;
            for (const Json::Value& b : scene["body"]) {
                const std::string name = b["name"].asString();
                if (name.rfind("star", 0) == 0) {
                    EXPECT_TRUE(numbers.insert(std::stoi(name.substr(4))).second) << name << " twice";
                    // Turning the number back into text finds other spellings: "star07" reads as 7
                    // and would have to be called "star7".
                    EXPECT_EQ(name, "star" + std::to_string(std::stoi(name.substr(4)))) << "decimal, no padding";
                }
            }
            std::set<int> expected;
            for (int k = 0; k < 20; ++k) {
                // Numbering goes on from file to file: file 0 holds 0 to 19 and file 2 holds 40 to
                // 59.
                expected.insert(20 * n + k);
            }
            EXPECT_EQ(numbers, expected) << land << n;
        }
    }
}

TEST(Scenes, GroundChainsRunRightToLeftWithGhostVerticesAndRoundCurves) {
    for (const std::string& land : kLandscapes) {
        for (int n = 0; n < kFiles; ++n) {
            SCOPED_TRACE(land + "_" + std::to_string(n));
            const Json::Value scene = readJson(levelPath(land, n));
            const Json::Value& ground = *bodiesNamed(scene, "ground_body").at(0);
            EXPECT_EQ(ground["type"].asInt(), 0);
            int chains = 0;
            for (const Json::Value& f : ground["fixture"]) {
                // The fixtures must also stand in the order of their numbers, as the expected name
                // is built from the count so far.
                ASSERT_EQ(f["name"].asString(), "level_fixture" + std::to_string(chains))
                    << "fixtures are numbered from 0 without a hole";
                ++chains;
                const Json::Value& chain = f["chain"];
                std::vector<Point> ps = points(chain["vertices"]);
                ASSERT_GE(ps.size(), 2u);
                for (std::size_t i = 1; i < ps.size(); ++i) {
                    // Going from right to left puts the sky on the right-hand side of each
                    // segment, the side on which Box2D's one-sided chains collide. The strict
                    // comparison also rules out vertical steps and doubled points.
                    EXPECT_LT(ps[i].x, ps[i - 1].x) << "points run right to left";
                    EXPECT_LE(std::hypot(ps[i].x - ps[i - 1].x, ps[i].y - ps[i - 1].y), 2.5f)
                        << "segments short enough for round curves";
                }
                ASSERT_TRUE(chain["hasPrevVertex"].asBool());
                ASSERT_TRUE(chain["hasNextVertex"].asBool());
                // As the chain runs leftwards, the vertex before it lies to the right of its first
                // point and the one after it to the left of its last.
                EXPECT_GT(vec(chain["prevVertex"]).x, ps.front().x);
                EXPECT_LT(vec(chain["nextVertex"]).x, ps.back().x);
            }
            EXPECT_GE(chains, 1);
            const std::vector<Point> line = groundLine(scene);
            // The line must span the whole chunk from 0 to 1000, or there would be a hole in the
            // ground between two files.
            EXPECT_FLOAT_EQ(line.front().x, 0.0f);
            EXPECT_FLOAT_EQ(line.back().x, kChunk);
            for (const Point& pt : line) {
                EXPECT_GT(pt.y, -15.0f) << "the ground drawing fills down to -16 m only";
            }
        }
    }
}

TEST(Scenes, ChunksJoinWithoutAStepOrAKinkAlsoFromTheLastBackToTheFirst) {
    for (const std::string& land : kLandscapes) {
        std::vector<std::vector<Point>> lines;
        std::vector<Json::Value> scenes;
        for (int n = 0; n < kFiles; ++n) {
            scenes.push_back(readJson(levelPath(land, n)));
            lines.push_back(groundLine(scenes.back()));
        }
        for (int n = 0; n < kFiles; ++n) {
            const std::vector<Point>& a = lines[n];
            // The remainder closes the cycle: after file 4 comes file 0 again.
            const std::vector<Point>& b = lines[(n + 1) % kFiles];
            SCOPED_TRACE(land + " " + std::to_string(n) + " -> " + std::to_string((n + 1) % kFiles));
            const Point endA = a.back(), beforeEndA = a[a.size() - 2];
            const Point startB = b.front(), afterStartB = b[1];
            EXPECT_FLOAT_EQ(endA.y, startB.y) << "step at the join";
            // A join can be level and still have a corner, so the slope of the last segment is
            // compared with that of the neighbour's first.
            const float slopeA = (endA.y - beforeEndA.y) / (endA.x - beforeEndA.x);
            const float slopeB = (afterStartB.y - startB.y) / (afterStartB.x - startB.x);
            EXPECT_NEAR(slopeA, slopeB, 1e-3f) << "kink at the join";
            // the ghost vertices past the join are the neighbour's real points, so Box2D sees one smooth line
            for (const Json::Value& f : (*bodiesNamed(scenes[n], "ground_body")[0])["fixture"]) {
                const std::vector<Point> ps = points(f["chain"]["vertices"]);
                // Only the chain that begins at the chunk's right edge meets the neighbour. The
                // neighbour counts x from its own left edge, so its second point at x 2 has to
                // appear here as 1002.
                if (ps.front().x == kChunk) {
                    EXPECT_FLOAT_EQ(vec(f["chain"]["prevVertex"]).x, afterStartB.x + kChunk);
                    EXPECT_FLOAT_EQ(vec(f["chain"]["prevVertex"]).y, afterStartB.y);
                }
            }
        }
        // the vehicles' files put them at x = 10 on the level at y = 0: chunk 0 starts flat there
        for (const Point& pt : lines[0]) {
            if (pt.x <= 40.0f) {
                EXPECT_FLOAT_EQ(pt.y, 0.0f) << land << " at x " << pt.x;
            }
        }
    }
}

TEST(Scenes, WallStandsAtTheChunksLeftEdge) {
    for (const std::string& land : kLandscapes) {
        for (int n = 0; n < kFiles; ++n) {
            const Json::Value scene = readJson(levelPath(land, n));
            const Json::Value& wall = *bodiesNamed(scene, "wall_body").at(0);
            const Json::Value& edge = wall["fixture"][0]["edge"];
            ASSERT_TRUE(edge.isObject()) << land << n;
            const Point p = vec(wall["position"]);
            const Point a = vec(edge["vertex1"]), b = vec(edge["vertex2"]);
            // Edge vertices are relative to the body, so the body's position is added. Both ends
            // at x 0 make the wall vertical and put it on the chunk's edge.
            EXPECT_FLOAT_EQ(p.x + a.x, 0.0f);
            EXPECT_FLOAT_EQ(p.x + b.x, 0.0f);
            const float groundY = groundLine(scene).front().y;
            // The wall starts below the ground, so there is no slit to slip under, and rises more
            // than 10 m above it.
            EXPECT_LT(std::min(a.y, b.y) + p.y, groundY) << land << n;
            EXPECT_GT(std::max(a.y, b.y) + p.y, groundY + 10.0f) << land << n;
        }
    }
}

TEST(Scenes, BridgesArePlankChainsAnchoredToTheGroundOnBothSides) {
    int planksSeen = 0;
    for (const std::string& land : kLandscapes) {
        for (int n = 0; n < kFiles; ++n) {
            const Json::Value scene = readJson(levelPath(land, n));
            std::map<unsigned, int> jointsPerPlank;
            unsigned groundIndex = 0;
            for (Json::ArrayIndex i = 0; i < scene["body"].size(); ++i) {
                if (scene["body"][i]["name"].asString() == "ground_body") {
                    groundIndex = i;
                }
                if (scene["body"][i]["name"].asString() == "bridge_part") {
                    EXPECT_EQ(scene["body"][i]["type"].asInt(), 2);
                    // Planks are entered with a count of 0, so one that no joint mentions is
                    // reported as well.
                    jointsPerPlank[i] = 0;
                }
            }
            int anchors = 0;
            for (const Json::Value& j : scene["joint"]) {
                EXPECT_EQ(j["type"].asString(), "revolute");
                for (const char* side : {"bodyA", "bodyB"}) {
                    const unsigned index = j[side].asUInt();
                    if (index == groundIndex) {
                        ++anchors;
                    } else {
                        // Checked before the count goes up, because indexing the map with an
                        // unknown body would add it as a plank.
                        ASSERT_EQ(jointsPerPlank.count(index), 1u) << "joints hold only planks and the ground";
                        ++jointsPerPlank[index];
                    }
                }
            }
            for (auto [index, count] : jointsPerPlank) {
                // A plank is held at both ends. A bridge of three planks has four joints with
                // eight ends: two on each plank, and two left over that are anchored to the
                // ground.
                EXPECT_EQ(count, 2) << land << n << " plank " << index << " hangs loose";
            }
            // Each bridge uses two anchors, so an odd total means that one side of a bridge isn't
            // fastened.
            EXPECT_EQ(anchors % 2, 0) << land << n;
            planksSeen += static_cast<int>(jointsPerPlank.size());
        }
    }
    // Files without bridges pass the checks above with nothing to count, so at least one plank
    // must have been seen somewhere.
    EXPECT_GT(planksSeen, 0);
}

TEST(Scenes, ClocksAreNeverFartherApartThanTheWidestSpacingAndGrowSparser) {
    const Json::Value config = readJson(kContent + "/scenes/landscapes.json");
    // The config and the catalogue must list the same number of landscapes, or some would go
    // unchecked.
    ASSERT_EQ(config["landscapes"].size(), kLandscapes.size());
    for (const Json::Value& land : config["landscapes"]) {
        const std::string file = land["file"].asString();
        // The second number of the spacing is taken as the widest distance allowed between two
        // clocks.
        const float widest = land["clock_spacing"][1].asFloat();
        std::vector<float> xs;  // along the whole cycle of five files
        for (int n = 0; n < kFiles; ++n) {
            const Json::Value scene = readJson(levelPath(file, n));
            for (const Json::Value* b : bodiesNamed(scene, "timeAdder")) {
                // Places are laid out along the whole cycle: x 300 in file 2 becomes 2300.
                xs.push_back(vec((*b)["position"]).x + kChunk * static_cast<float>(n));
            }
        }
        std::sort(xs.begin(), xs.end());
        ASSERT_GE(xs.size(), 8u) << file;
        float start = 10.0f;  // where the vehicle starts
        std::vector<float> gaps;
        for (float x : xs) {
            // A tenth is allowed on top, so a widest spacing of 400 m lets a gap of 440 m pass.
            // The first gap is measured from the vehicle's start.
            EXPECT_LE(x - start, widest * 1.1f) << file << " clock at " << x;
            gaps.push_back(x - start);
            start = x;
        }
        // The way from the last clock over the end of the cycle to the first: clocks at 4900 and
        // 200 are 200 + 5000 - 4900 = 300 m apart.
        EXPECT_LE(xs.front() + kFiles * kChunk - xs.back(), widest * 1.1f) << file << " across the wrap";
        // The clock grows harder to beat along the cycle: the gaps of its second half are wider than those of
        // its first (one by one they vary, where a clock moved off a ramp or a chasm).
        const size_t half = gaps.size() / 2;
        // With an odd number of gaps the middle one goes to the second half: nine gaps are split
        // into four and five. Each half is divided by its own count.
        const float early = std::accumulate(gaps.begin(), gaps.begin() + long(half), 0.f) / float(half);
        const float late = std::accumulate(gaps.begin() + long(half), gaps.end(), 0.f) / float(gaps.size() - half);
        EXPECT_GT(late, 1.5f * early) << file;
    }
}

TEST(Scenes, EachLandscapeHasItsCharacterAndGetsHarderFromFileToFile) {
    // climb per metre of track (how hilly), bridges and gravity tell the landscapes apart
    std::map<std::string, std::vector<float>> hilliness;
    std::map<std::string, int> planks;
    std::map<std::string, float> gravity;
    for (const std::string& land : kLandscapes) {
        for (int n = 0; n < kFiles; ++n) {
            const Json::Value scene = readJson(levelPath(land, n));
            const std::vector<Point> line = groundLine(scene);
            float climb = 0;
            for (std::size_t i = 1; i < line.size(); ++i) {
                // Ups and downs both count, so a hill that ends at the height where it began still
                // adds to the sum.
                climb += std::fabs(line[i].y - line[i - 1].y);
            }
            hilliness[land].push_back(climb / kChunk);
            planks[land] += static_cast<int>(bodiesNamed(scene, "bridge_part").size());
            gravity[land] = vec(scene["gravity"]).y;
        }
        // Compares the last file with the first, which must be beaten by more than a fifth. The
        // files between them may vary.
        EXPECT_GT(hilliness[land].back(), hilliness[land].front() * 1.2f) << land;
    }
    auto mean = [&](const std::string& land) {
        float sum = 0;
        for (float h : hilliness[land]) {
            sum += h;
        }
        return sum / kFiles;
    };
    EXPECT_GT(mean("level_four"), mean("level_one")) << "mountains are steeper than the forest";
    EXPECT_LT(mean("level_two"), mean("level_one")) << "the city is flatter than the forest";
    // The plank counts are totals over the five files of a landscape.
    EXPECT_GT(planks["level_two"], planks["level_one"]) << "the city has the bridges";
    // The gravity kept for a landscape is that of its last file, as each file overwrites the one
    // before.
    EXPECT_FLOAT_EQ(gravity["level_three"], -6.0f) << "the planet's low gravity";
    EXPECT_FLOAT_EQ(gravity["level_one"], -10.0f);
}

}  // namespace
