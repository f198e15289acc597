/*
 * Pins down how loosely typed scene JSON becomes floats, vectors, ints, bools and strings. Each
 * test parses a literal, picks values out with member() and passes them to a reader along with a
 * default. Values of the wrong kind must yield that default instead of throwing, so defaults are
 * mostly chosen to differ from what a successful read would give.
 */
#include "game/scene/SceneJsonValues.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <cmath>

namespace {

// A syntax error is reported with the text but does not stop the test.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, nullptr)) << text;
    return v;
}

struct FloatCase {
    const char* json;  // the member "v"
    float expected;
};

TEST(SceneJsonValues, FloatsInEveryWrittenForm) {
    // The hex strings are IEEE 754 single-precision bits, sign first. 3F800000 has exponent 127
    // and no fraction, so 1.0; C11CCCCD has the sign set, exponent 130 and fraction 0.225, so
    // -(1.225 * 8) = -9.8.
    const FloatCase cases[] = {
        {R"({"v": "3F800000"})", 1.0f},
        {R"({"v": "C11CCCCD"})", -9.8f},
        {R"({"v": 2})", 2.0f},
        {R"({"v": 2.5})", 2.5f},
        {R"({"v": -0})", 0.0f},
        // Only eight upper-case hex digits make a hex float; anything else takes the default.
        {R"({"v": "3f800000"})", 7.0f},
        {R"({"v": "3F80000"})", 7.0f},
        {R"({"v": "3F8000000"})", 7.0f},
        {R"({"v": "3G800000"})", 7.0f},
        {R"({"v": true})", 7.0f},
        {R"({"v": null})", 7.0f},
        {R"({})", 7.0f},
    };
    for (const FloatCase& c : cases) {
        Json::Value v = parse(c.json);
        // No valid case equals 7, so a result of 7 proves the default was taken.
        EXPECT_FLOAT_EQ(scene_json::readFloat(scene_json::member(v, "v"), 7.0f), c.expected) << c.json;
    }
}

TEST(SceneJsonValues, NonFiniteFloatsAreRefusedWhereBox2DReadsThem) {
    // An exponent of all ones means infinity with a zero fraction (7F800000) and NaN otherwise
    // (7FC00000). 1e300 is a valid double but lies beyond the float range of about 3.4e38, so it
    // turns infinite when narrowed.
    Json::Value v = parse(R"({"inf": "7F800000", "nan": "7FC00000", "huge": 1e300})");
    EXPECT_TRUE(std::isinf(scene_json::readFloat(scene_json::member(v, "inf"))));
    EXPECT_TRUE(std::isinf(scene_json::readFloat(scene_json::member(v, "huge"))));
    EXPECT_EQ(scene_json::readFiniteFloat(scene_json::member(v, "inf"), 3.f), 3.f);
    EXPECT_EQ(scene_json::readFiniteFloat(scene_json::member(v, "nan"), 3.f), 3.f);
    EXPECT_EQ(scene_json::readFiniteFloat(scene_json::member(v, "huge"), 3.f), 3.f);
}

TEST(SceneJsonValues, VectorsAndVectorArrays) {
    Json::Value v = parse(R"({"zero": 0, "obj": {"x": "3F800000", "y": 2}, "half": {"x": 1},
        "bad": "0", "arr": {"x": [1, 2, 3], "y": [4, "40A00000"]}, "notArr": [1, 2]})");
    const b2Vec2 fallback(9.f, 9.f);
    EXPECT_EQ(scene_json::readVec2(scene_json::member(v, "zero"), fallback), b2Vec2(0.f, 0.f));
    EXPECT_EQ(scene_json::readVec2(scene_json::member(v, "obj"), fallback), b2Vec2(1.f, 2.f));
    // An object lacking "y" gets 0 there, not the fallback's 9; the fallback replaces whole
    // vectors only.
    EXPECT_EQ(scene_json::readVec2(scene_json::member(v, "half"), fallback), b2Vec2(1.f, 0.f));
    EXPECT_EQ(scene_json::readVec2(scene_json::member(v, "bad"), fallback), fallback);
    EXPECT_EQ(scene_json::readVec2(scene_json::member(v, "missing"), fallback), fallback);

    // The count follows "x"; a short "y" reads as 0.
    std::vector<b2Vec2> points = scene_json::readVec2Array(scene_json::member(v, "arr"));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], b2Vec2(1.f, 4.f));
    // Hex and plain numbers may be mixed within one array: 40A00000 is 1.25 * 4 = 5.
    EXPECT_EQ(points[1], b2Vec2(2.f, 5.f));
    EXPECT_EQ(points[2], b2Vec2(3.f, 0.f));
    EXPECT_TRUE(scene_json::readVec2Array(scene_json::member(v, "notArr")).empty());
}

TEST(SceneJsonValues, IntsBoolsStringsOfTheWrongKindTakeTheirDefault) {
    Json::Value v = parse(R"({"i": 7, "big": 4294967295, "real": 3.0, "s": "2", "b": true, "n": 0,
        "str": "coin", "arr": [1, null, 3]})");
    using scene_json::member;
    EXPECT_EQ(scene_json::readInt(member(v, "i"), 1), 7);
    // 4294967295 does not fit a signed 32-bit int, yet its low 16 bits must survive as a full
    // mask; falling back to the default would give 1.
    EXPECT_EQ(static_cast<uint16_t>(scene_json::readInt(member(v, "big"), 1)), 0xFFFF);
    EXPECT_EQ(scene_json::readInt(member(v, "real"), 1), 3);
    EXPECT_EQ(scene_json::readInt(member(v, "s"), 1), 1);
    EXPECT_EQ(scene_json::readInt(member(v, "missing"), 1), 1);
    EXPECT_TRUE(scene_json::readBool(member(v, "b")));
    // The default is true, so false shows that the number 0 was really converted.
    EXPECT_FALSE(scene_json::readBool(member(v, "n"), true));
    EXPECT_TRUE(scene_json::readBool(member(v, "str"), true));
    EXPECT_EQ(scene_json::readString(member(v, "str")), "coin");
    EXPECT_EQ(scene_json::readString(member(v, "i")), "");
    // Arrays end at their first null; a member of a non-object is null rather than a throw.
    EXPECT_EQ(scene_json::countUntilNull(member(v, "arr")), 1u);
    EXPECT_TRUE(member(member(v, "i"), "x").isNull());
    EXPECT_TRUE(scene_json::element(member(v, "str"), 0).isNull());
}

}  // namespace
