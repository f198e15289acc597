/*
 * Helpers that load a scene through the caller's b2dJson and report a failed load as a non-fatal
 * test failure carrying the loader's error text.
 */
#pragma once
// Paths of the scene fixtures, and a loader wrapper that keeps the world beside its loader.

#include "game/scene/b2dJson.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::string fixturePath(const std::string& name) { return std::string(RF_SCENE_FIXTURES) + "/" + name; }

// The caller owns the returned world and must keep it while using bodies looked up through json.
// After a failed read the result is null and the test still runs on.
inline std::unique_ptr<b2World> readFixture(b2dJson& json, const std::string& name) {
    std::string error;
    std::unique_ptr<b2World> world = json.readFromFile(fixturePath(name).c_str(), error);
    EXPECT_TRUE(world) << error;
    return world;
}

inline std::unique_ptr<b2World> readText(b2dJson& json, const std::string& text) {
    std::string error;
    std::unique_ptr<b2World> world = json.readFromString(text, error);
    EXPECT_TRUE(world) << error;
    return world;
}

inline int fixtureCount(const b2Body* body) {
    int n = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}
