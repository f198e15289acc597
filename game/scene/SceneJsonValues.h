#pragma once
// Typed reads of scene-file values. Scene files come from outside, so every read tolerates a value of
// the wrong kind and falls back to the member's default instead of letting JsonCpp throw.

#include <box2d/box2d.h>
#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scene_json {

// The member of an object, or null when the value is not an object or lacks the member.
const Json::Value& member(const Json::Value& object, const char* key);
// Element i of an array, or null when the value is not an array or i is past its end.
const Json::Value& element(const Json::Value& array, Json::ArrayIndex index);

// Eight upper-case hex digits holding the bits of an IEEE-754 single, most significant byte first.
bool decodeHexFloat(const std::string& text, float& out);

// A number, an integer or a hex float string; anything else (or null) gives the default.
float readFloat(const Json::Value& value, float fallback = 0.f);
// As readFloat, but infinities and NaNs also give the default: Box2D rejects them.
float readFiniteFloat(const Json::Value& value, float fallback = 0.f);
// {"x": float, "y": float}, or the integer 0 for the zero vector.
b2Vec2 readVec2(const Json::Value& value, b2Vec2 fallback = b2Vec2(0.f, 0.f));
b2Vec2 readFiniteVec2(const Json::Value& value, b2Vec2 fallback = b2Vec2(0.f, 0.f));
int readInt(const Json::Value& value, int fallback = 0);
bool readBool(const Json::Value& value, bool fallback = false);
std::string readString(const Json::Value& value, const std::string& fallback = std::string());

// An array of vectors: one object whose "x" and "y" are parallel arrays; the length of "x" counts.
std::vector<b2Vec2> readVec2Array(const Json::Value& value);
std::vector<b2Vec2> readFiniteVec2Array(const Json::Value& value, bool& allFinite);
std::vector<float> readFloatArray(const Json::Value& value);

// The number of leading non-null elements: scene arrays end at their first null entry.
Json::ArrayIndex countUntilNull(const Json::Value& array);

}  // namespace scene_json
