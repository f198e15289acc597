#pragma once
// The custom properties the scene editor lets a designer attach to a world, body, fixture, joint or
// image: named values of five kinds.

#include <box2d/box2d.h>

#include <map>
#include <string>

struct b2dJsonCustomProperties {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    std::map<std::string, b2Vec2> vectors;
    std::map<std::string, bool> bools;
};
