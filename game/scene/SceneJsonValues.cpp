/*
 * Turns JsonCpp values into floats, vectors, integers, flags and strings without throwing on a
 * value of the wrong kind. Absent members and elements come back as one shared null value, which
 * the readers answer with their fallback, so lookups and reads chain without checks in between.
 * The plain float and vector readers let infinities and NaNs through; the finite ones are built on
 * them and substitute the fallback or report what they found.
 */
#include "game/scene/SceneJsonValues.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace scene_json {

namespace {
// A static object, so that the references member and element return outlive the call.
const Json::Value& nullValue() {
    static const Json::Value null;
    return null;
}

// Converting a double outside float's range to float is undefined; saturate to infinity instead.
float toFloat(double d) {
    constexpr double maxFloat = std::numeric_limits<float>::max();
    if (d > maxFloat) return std::numeric_limits<float>::infinity();
    if (d < -maxFloat) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}
}  // namespace

const Json::Value& member(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullValue();
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : nullValue();
}

const Json::Value& element(const Json::Value& array, Json::ArrayIndex index) {
    if (!array.isArray() || index >= array.size()) return nullValue();
    return array[index];
}

// Each digit shifts in four bits: "3F800000" gives the bits of 1.0. Another length or a lower-case
// digit fails and leaves `out` untouched.
bool decodeHexFloat(const std::string& text, float& out) {
    if (text.size() != 8) return false;
    uint32_t bits = 0;
    for (char c : text) {
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        bits = (bits << 4) | digit;
    }
    std::memcpy(&out, &bits, sizeof out);  // the IEEE-754 bits, as the editor wrote them
    return true;
}

float readFloat(const Json::Value& value, float fallback) {
    if (value.isString()) {
        float decoded;
        return decodeHexFloat(value.asString(), decoded) ? decoded : fallback;
    }
    if (value.isNumeric() && !value.isBool()) return toFloat(value.asDouble());
    return fallback;
}

float readFiniteFloat(const Json::Value& value, float fallback) {
    float f = readFloat(value, fallback);
    return std::isfinite(f) ? f : fallback;
}

// An object that lacks a coordinate gets 0 for it, not the fallback's coordinate; the fallback
// answers for values that are neither an object nor zero.
b2Vec2 readVec2(const Json::Value& value, b2Vec2 fallback) {
    if (value.isObject()) return b2Vec2(readFloat(member(value, "x")), readFloat(member(value, "y")));
    if (value.isNumeric() && !value.isBool() && value.asDouble() == 0.0) return b2Vec2(0.f, 0.f);
    return fallback;
}

// One bad coordinate discards the whole vector: x = 5 with an infinite y gives the fallback, not
// (5, 0).
b2Vec2 readFiniteVec2(const Json::Value& value, b2Vec2 fallback) {
    b2Vec2 v = readVec2(value, fallback);
    return v.IsValid() ? v : fallback;
}

// 4294967295 fits no int and becomes -1, whose low 16 bits are still all set when a caller narrows
// it to a collision mask. A fraction is cut towards zero, so 2.9 gives 2.
int readInt(const Json::Value& value, int fallback) {
    if (value.isBool()) return value.asBool() ? 1 : 0;
    if (value.isInt()) return value.asInt();
    // Wider integers (bit masks written unsigned) keep their low 32 bits.
    if (value.isInt64()) return static_cast<int>(value.asInt64());
    if (value.isUInt64()) return static_cast<int>(value.asUInt64());
    if (value.isDouble()) {
        double d = value.asDouble();
        // Checked before the cast, which is undefined out of range. The limits lie one past each
        // end because the cast truncates: 2147483647.5 still gives 2147483647.
        if (std::isfinite(d) && d > std::numeric_limits<int>::min() - 1.0 &&
            d < std::numeric_limits<int>::max() + 1.0) {
            return static_cast<int>(d);
        }
    }
    return fallback;
}

bool readBool(const Json::Value& value, bool fallback) {
    if (value.isBool()) return value.asBool();
    if (value.isNumeric()) return value.asDouble() != 0.0;
    return fallback;
}

std::string readString(const Json::Value& value, const std::string& fallback) {
    return value.isString() ? value.asString() : fallback;
}

// A short "y" array is filled with zeros: x of 1, 2, 3 with y of 4, 5 gives (1,4), (2,5), (3,0).
std::vector<b2Vec2> readVec2Array(const Json::Value& value) {
    const Json::Value& xs = member(value, "x");
    const Json::Value& ys = member(value, "y");
    std::vector<b2Vec2> points;
    if (!xs.isArray()) return points;
    points.reserve(xs.size());
    for (Json::ArrayIndex i = 0; i < xs.size(); ++i) {
        points.emplace_back(readFloat(xs[i]), readFloat(element(ys, i)));
    }
    return points;
}

// Bad points stay in the result, so the caller must look at the flag before using them. An empty
// array reports true.
std::vector<b2Vec2> readFiniteVec2Array(const Json::Value& value, bool& allFinite) {
    std::vector<b2Vec2> points = readVec2Array(value);
    allFinite = true;
    for (const b2Vec2& p : points) allFinite = allFinite && p.IsValid();
    return points;
}

std::vector<float> readFloatArray(const Json::Value& value) {
    std::vector<float> floats;
    if (!value.isArray()) return floats;
    floats.reserve(value.size());
    for (const Json::Value& f : value) floats.push_back(readFloat(f));
    return floats;
}

Json::ArrayIndex countUntilNull(const Json::Value& array) {
    if (!array.isArray()) return 0;
    Json::ArrayIndex n = 0;
    while (n < array.size() && !array[n].isNull()) ++n;
    return n;
}

}  // namespace scene_json
