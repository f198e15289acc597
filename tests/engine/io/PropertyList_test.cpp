/*
 * Reads plists from fixture files and inline strings and checks the tree of typed values that
 * comes back. Lookups start at dict() or array() and chain through getDict and getArray, and the
 * scalar getters take a fallback for a key that is absent or holds something they cannot convert.
 * Failed parses are probed through the same getters, because callers are meant to get an empty
 * tree and not a special case. One test changes the process-wide FileUtils settings and has to put
 * them back before it asserts.
 */
#include "engine/io/PropertyList.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"

using engine::PlistValue;
using engine::PropertyList;

namespace {

// Does not check the result: callers assert ok() themselves, so a broken fixture is reported in
// the test that needs it, with the parser's message.
PropertyList fixture(const std::string& name) {
    return PropertyList::fromFile(std::string(RF_IO_FIXTURES) + "/plists/" + name);
}

TEST(PropertyList, SheetKeepsFrameOrderAndTypedValues) {
    const PropertyList plist = fixture("sheet.plist");
    ASSERT_TRUE(plist.ok()) << plist.error();
    const auto& frames = plist.dict().getDict("frames");
    // Document order, not sorted order, which would put chassis.png first and wheel.png last.
    EXPECT_EQ(frames.keys(), (std::vector<std::string>{"wheel.png", "chassis.png", "coin.png"}));

    const auto& wheel = frames.getDict("wheel.png");
    EXPECT_EQ(wheel.getString("frame"), "{{2,125},{64,64}}");
    EXPECT_EQ(wheel.getString("offset"), "{-14.5,18.5}");
    EXPECT_TRUE(wheel.getBool("rotated"));
    // The fallback is true here, so false can only come from the file; a missing key would fail.
    EXPECT_FALSE(frames.getDict("chassis.png").getBool("rotated", true));

    const auto& aliases = frames.getDict("coin.png").getArray("aliases");
    // Has to stop the test on a wrong size, since aliases[1] is indexed next.
    ASSERT_EQ(aliases.size(), 2u);
    EXPECT_EQ(aliases[1].asString(), "coin_b.png");

    const auto& meta = plist.dict().getDict("metadata");
    EXPECT_EQ(meta.getInt("format", -1), 2);
    EXPECT_EQ(meta.getString("textureFileName"), "vehicles sheet.png");
    EXPECT_EQ(meta.getString("smartupdate"), "$TexturePacker:SmartUpdate:0b1c2d3e4f$");
}

TEST(PropertyList, NestedDictsNegativeIntegersEntitiesDateAndData) {
    const PropertyList plist = fixture("achievements.plist");
    ASSERT_TRUE(plist.ok()) << plist.error();
    const auto& root = plist.dict();

    std::vector<std::string> order;
    for (const PlistValue& key : root.getArray("order")) order.push_back(key.asString());
    EXPECT_EQ(order, (std::vector<std::string>{"dist_1000", "coins_5000", "air_10"}));
    EXPECT_EQ(root.keys().front(), "order");

    EXPECT_EQ(root.getDict("coins_5000").getInt("coins"), -250);
    // The lowest int64 has a magnitude one above the highest, so a reader that parses the digits
    // as a positive int64 and then negates would overflow on it.
    EXPECT_EQ(root.getDict("air_10").getInt("coins"), std::numeric_limits<int64_t>::min());
    EXPECT_DOUBLE_EQ(root.getDict("dist_1000").getDouble("threshold"), 1000.5);
    EXPECT_TRUE(root.getDict("coins_5000").getBool("hidden"));

    const auto& air = root.getDict("air_10");
    // Mixes multi-byte UTF-8 with & and <, which XML text cannot hold bare, so the getter must
    // return them already unescaped.
    EXPECT_EQ(air.getString("title"), "Zażółć & gęślą <jaźń> 🚙");
    ASSERT_NE(air.find("created"), nullptr);
    // A date keeps its own type but still reads as its text through getString, with no conversion
    // to a time.
    EXPECT_EQ(air.find("created")->type(), PlistValue::Type::Date);
    EXPECT_EQ(air.getString("created"), "2026-12-23T03:00:00Z");
    // Ends in zero bytes, so the data has to be carried with its length and not as a C string.
    const std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0};
    EXPECT_EQ(air.getData("icon"), png);
}

// The getter decides the type that comes back, not the element name, so one number can be read in
// several ways.
TEST(PropertyList, NumbersReadAsIntegerOrReal) {
    const PropertyList plist = fixture("particle.plist");
    ASSERT_TRUE(plist.ok()) << plist.error();
    const auto& p = plist.dict();
    EXPECT_FLOAT_EQ(p.getFloat("angle"), 90.0f);
    EXPECT_FLOAT_EQ(p.getFloat("angleVariance"), 15.0f);  // <integer> read as a float
    EXPECT_EQ(p.getInt("maxParticles"), 120);             // <real> read as an integer
    EXPECT_EQ(p.getInt("duration"), -1);
    EXPECT_FLOAT_EQ(p.getFloat("gravityy"), -671.05f);
    EXPECT_TRUE(p.getBool("yCoordFlipped"));  // written as <integer>1</integer>
    EXPECT_EQ(p.getString("textureFileName"), "dust particle.png");
}

TEST(PropertyList, GettersFallBackOnAbsentOrMismatchedValues) {
    const PropertyList plist = PropertyList::fromString(R"(<plist><dict>
        <key>name</key><string>jeep</string>
        <key>list</key><array><integer>1</integer></array>
        <key>n</key><string>12</string>
        <key>frac</key><string>-2.75</string>
    </dict></plist>)");
    ASSERT_TRUE(plist.ok()) << plist.error();
    const auto& d = plist.dict();
    EXPECT_EQ(d.getString("missing", "dflt"), "dflt");
    // "jeep" holds no number, so the present but unusable value counts as absent and gives 7.
    EXPECT_EQ(d.getInt("name", 7), 7);
    EXPECT_FLOAT_EQ(d.getFloat("list", 2.5f), 2.5f);
    EXPECT_TRUE(d.getBool("name", true));
    // A mismatched container reads as an empty one, so chained lookups need no null checks.
    EXPECT_TRUE(d.getDict("name").empty());
    EXPECT_TRUE(d.getArray("name").empty());
    EXPECT_EQ(d.getArray("list").size(), 1u);
    // Numbers some tools write as strings.
    EXPECT_EQ(d.getInt("n"), 12);
    EXPECT_FLOAT_EQ(d.getFloat("frac"), -2.75f);
    // Conversion cuts toward zero: -2.75 gives -2, not -3.
    EXPECT_EQ(d.getInt("frac"), -2);
    // C++ prefers turning a const char* into a bool over building a std::string from it, so a
    // literal needs a constructor of its own to stay text.
    EXPECT_EQ(PlistValue("literal").asString(), "literal");  // not taken for a bool
}

TEST(PropertyList, ContainerRulesForOddButWellFormedInput) {
    const PropertyList plist = PropertyList::fromString(R"(<plist><dict>
        <key>a</key><integer>1</integer>
        <key>b</key><integer>2</integer>
        <key>a</key><integer>3</integer>
        <key>dangling</key>
        <key>c</key><string> </string>
        <string>keyless</string>
        <key>big</key><integer>18446744073709551615</integer>
        <key>bad</key><integer>twelve</integer>
        <key>arr</key><array><string>x</string><unknown/><true/></array>
    </dict></plist>)");
    ASSERT_TRUE(plist.ok()) << plist.error();
    const auto& d = plist.dict();
    // Three entries vanish without failing the parse: "dangling" is followed by another key and
    // not a value, the keyless string has no name to go under, and "twelve" is no integer.
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "b", "c", "big", "arr"}));
    EXPECT_EQ(d.getInt("a"), 3);  // last value, first position
    // A lone space is content and must not be trimmed away as formatting between tags.
    EXPECT_EQ(d.getString("c", "x"), " ");
    // The text is 2^64 - 1, too big for int64, so it is held at the maximum and does not wrap
    // round to -1.
    EXPECT_EQ(d.getInt("big"), std::numeric_limits<int64_t>::max());
    const auto& arr = d.getArray("arr");
    ASSERT_EQ(arr.size(), 3u);  // unknown elements keep their slot
    EXPECT_TRUE(arr[1].isNone());
    EXPECT_TRUE(arr[2].asBool());
}

TEST(PropertyList, MalformedOrMissingInputIsEmpty) {
    // Well formed, so the depth limit alone is the reason to reject it.
    std::string nested;
    for (int i = 0; i < PropertyList::kMaxDepth + 5; ++i) nested += "<array>";
    for (int i = 0; i < PropertyList::kMaxDepth + 5; ++i) nested += "</array>";

    const std::vector<std::string> inputs = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>unclosed</dict></plist>",
        "<html><body/></html>",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key>",
        std::string("bplist00\x01\x02", 10),
        nested,
    };
    for (const std::string& input : inputs) {
        const PropertyList plist = PropertyList::fromString(input);
        // Only the first 40 characters are printed, as the nested input is very long.
        EXPECT_FALSE(plist.ok()) << input.substr(0, 40);
        EXPECT_TRUE(plist.root().isNone());
        // Nothing read before the error is kept: two inputs get as far as key "a" and still give
        // an empty dictionary.
        EXPECT_TRUE(plist.dict().empty());
        EXPECT_EQ(plist.dict().getInt("a", 5), 5);
    }
    const PropertyList missing = PropertyList::fromFile("no/such/file.plist");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("no/such/file.plist"), std::string::npos);
    EXPECT_TRUE(missing.dict().empty());

    // Just under the depth limit still reads.
    std::string fine;
    // Exactly kMaxDepth levels are allowed, so the limit is inclusive.
    for (int i = 0; i < PropertyList::kMaxDepth; ++i) fine += "<array>";
    for (int i = 0; i < PropertyList::kMaxDepth; ++i) fine += "</array>";
    EXPECT_TRUE(PropertyList::fromString(fine).ok());
}

TEST(PropertyList, FromFileResolvesThroughTheSharedSearchPaths) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // FileUtils is one shared instance, so its settings are saved here for the restore below.
    const std::string oldRoot = files.assetRoot();
    const std::vector<std::string> oldPaths = files.searchPaths();
    files.setAssetRoot(RF_IO_FIXTURES);
    files.setSearchPaths({"plists"});
    const PropertyList sheet = PropertyList::fromFile("sheet.plist");
    // A name that climbs out with ".." must not load, even when search paths are set.
    const PropertyList escaped = PropertyList::fromFile("../io/plists/sheet.plist");
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // changed paths to later tests.
    files.setAssetRoot(oldRoot);
    files.setSearchPaths(oldPaths);

    ASSERT_TRUE(sheet.ok()) << sheet.error();
    EXPECT_EQ(sheet.dict().getDict("frames").size(), 3u);
    EXPECT_FALSE(escaped.ok());
}

TEST(PropertyList, BareRootAndEmptyPlistAreValid) {
    const PropertyList bare = PropertyList::fromString("<array><string>a</string></array>");
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare.array().size(), 1u);
    const PropertyList empty = PropertyList::fromString("<plist version=\"1.0\"/>");
    // An empty plist succeeds with an empty dictionary, so ok() is what tells it from a failed
    // parse, not empty().
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.dict().empty());
}

TEST(PropertyList, DataThatIsNotBase64IsDropped) {
    // Four base64 characters make three bytes. "TWE" has no padding but its 18 bits still hold two
    // whole bytes, while a single "T" has 6 bits, less than one byte, and "*" is outside the
    // alphabet.
    const PropertyList plist = PropertyList::fromString(R"(<dict>
        <key>ok</key><data>TWFu</data>
        <key>short</key><data>TWE</data>
        <key>bad</key><data>TW*u</data>
        <key>single</key><data>T</data>
    </dict>)");
    ASSERT_TRUE(plist.ok());
    EXPECT_EQ(plist.dict().getData("ok"), (std::vector<uint8_t>{'M', 'a', 'n'}));
    EXPECT_EQ(plist.dict().getData("short"), (std::vector<uint8_t>{'M', 'a'}));
    // A bad value removes its key altogether and leaves no empty data behind, while the rest of
    // the plist stays readable.
    EXPECT_FALSE(plist.dict().contains("bad"));
    EXPECT_FALSE(plist.dict().contains("single"));
}

}  // namespace
