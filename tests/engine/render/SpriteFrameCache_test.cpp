/*
 * Loads sprite sheets into a frame cache and checks the geometry, aliases and removal of the
 * frames, and how bad input is turned away. The fixture gives each of its tests a frame cache
 * built on its own texture cache, and points the asset root at the fixture folder. Sheets come
 * from files there or from property lists written inline; the latter are paired with a texture
 * made in memory. The last test needs no cache and checks only how a texture's file name is
 * derived.
 */
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/io/FileUtils.h"
#include "tests/support/ProcessStateTest.h"

using namespace engine;

namespace {

class SpriteFrameCacheTest : public testsupport::EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        FileUtils::getInstance().setAssetRoot(RF_RENDER_FIXTURES);
    }
    // Declared before the frame cache that is built on it, so it is constructed first and
    // destroyed last.
    TextureCache textures;
    SpriteFrameCache frames{textures};
};

}  // namespace

TEST_F(SpriteFrameCacheTest, EveryFormatGivesTheSameGeometry) {
    struct Case {
        const char* plist;
        bool hasRotated;
    };
    for (const Case& c : {Case{"sheets/sheet_f0.plist", false}, Case{"sheets/sheet_f1.plist", false},
                          Case{"sheets/sheet.plist", true}, Case{"sheets/sheet_f3.plist", true}}) {
        SCOPED_TRACE(c.plist);
        // Frames of the previous sheet have the same names and would hide one that the next format
        // fails to load.
        frames.removeAll();
        std::string error;
        ASSERT_TRUE(frames.addSpriteFramesWithFile(c.plist, &error)) << error;
        SpriteFrame* red = frames.getSpriteFrame("red.png");
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->rectInPixels(), Rect(0, 0, 16, 16));
        EXPECT_EQ(red->texture(), textures.get("sheets/sheet.png"));
        EXPECT_EQ(frames.getSpriteFrame("green.png")->rectInPixels(), Rect(16, 0, 16, 16));

        SpriteFrame* trimmed = frames.getSpriteFrame("trimmed.png");
        ASSERT_NE(trimmed, nullptr);
        EXPECT_EQ(trimmed->rectInPixels(), Rect(16, 16, 8, 8));
        // An 8 x 8 piece in a 16 x 16 picture has 4 pixels to spare on each side of the centre, so
        // an offset of 4 both ways puts it right in a corner.
        EXPECT_EQ(trimmed->offsetInPixels(), Vec2(4, -4));
        EXPECT_EQ(trimmed->originalSizeInPixels(), Size(16, 16));  // format 0 writes it negative
        EXPECT_FALSE(trimmed->isRotated());

        SpriteFrame* tall = frames.getSpriteFrame("tall.png");
        // The sheets of formats 0 and 1 have no rotated frame, so there the lookup has to give
        // null.
        ASSERT_EQ(tall != nullptr, c.hasRotated);
        if (tall) {
            EXPECT_TRUE(tall->isRotated());
            EXPECT_EQ(tall->rectInPixels(), Rect(32, 0, 8, 16));
            EXPECT_EQ(tall->originalSizeInPixels(), Size(8, 16));
            // Upright bottom-left is the stored region's top-left; upright top-right its bottom-right.
            auto uv = tall->cornerTexCoords();
            // Rotated, the 8 x 16 frame takes up 16 x 8 pixels of the 64 x 64 sheet, from (32, 0)
            // to (48, 8): 32 / 64 = 0.5, 48 / 64 = 0.75 and 8 / 64 = 0.125.
            EXPECT_EQ(uv[0], Vec2(0.5f, 0.f));
            EXPECT_EQ(uv[3], Vec2(0.75f, 0.125f));
        }
    }
}

TEST_F(SpriteFrameCacheTest, SpacesFractionsAliasesAndPointsAtContentScale) {
    // At scale 2 the pixel values stay as written in the sheet and the values in points are
    // halved: rectangle (16, 16, 8, 8) becomes (8, 8, 4, 4).
    textures.setContentScale(2.f);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_EQ(frames.getSpriteFrame("green.png")->rectInPixels(), Rect(16, 0, 16, 16));  // "{{16, 0}, {16, 16}}"
    EXPECT_EQ(frames.getSpriteFrame("half.png")->offsetInPixels(), Vec2(-0.5f, 0.5f));
    EXPECT_EQ(frames.getSpriteFrame("trimmed.png")->rect(), Rect(8, 8, 4, 4));
    EXPECT_EQ(frames.getSpriteFrame("trimmed.png")->originalSize(), Size(8, 8));

    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet_f3.plist"));
    // Pointers are compared, so an alias has to be the very same frame object and not an equal
    // copy.
    EXPECT_EQ(frames.getSpriteFrame("alias_red.png"), frames.getSpriteFrame("red.png"));
    EXPECT_EQ(frames.getSpriteFrame("red_again.png"), frames.getSpriteFrame("red.png"));
}

TEST_F(SpriteFrameCacheTest, FramesAreRemovedPerPlistAndAPlistLoadsOnce) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet_f3.plist"));
    size_t count = frames.size();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet_f3.plist"));
    EXPECT_EQ(frames.size(), count);
    // Added by hand under no plist, so removing the sheet must leave it alone. Its texture is
    // looked up after the sheet has loaded it.
    SpriteFrame* mine = SpriteFrame::create(textures.get("sheets/sheet.png"));
    frames.addSpriteFrame(mine, "whole.png");

    frames.removeSpriteFramesFromFile("sheets/sheet_f3.plist");
    EXPECT_FALSE(frames.isSheetLoaded("sheets/sheet_f3.plist"));
    EXPECT_EQ(frames.getSpriteFrame("red.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrame("alias_red.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrame("whole.png"), mine);
}

TEST_F(SpriteFrameCacheTest, BadEntriesAreSkippedAndBadFilesReported) {
    RefPtr<Texture> texture = Texture::createFromPixels(32, 32, std::vector<uint8_t>(32 * 32 * 4), "t");
    // One good entry among five bad ones on a 32 x 32 texture. The outside frame ends at 30 + 8 =
    // 38. The rotated one would fit upright, 20 + 8 = 28, but turned it is 16 wide and ends at 36.
    PropertyList plist = PropertyList::fromString(R"(<plist version="1.0"><dict>
      <key>frames</key><dict>
        <key>good</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
        <key>letters</key><dict><key>frame</key><string>{{a,0},{8,8}}</string></dict>
        <key>negative</key><dict><key>frame</key><string>{{0,0},{-8,8}}</string></dict>
        <key>outside</key><dict><key>frame</key><string>{{30,0},{8,8}}</string></dict>
        <key>rotated out</key><dict><key>frame</key><string>{{20,0},{8,16}}</string><key>rotated</key><true/></dict>
        <key>not a dict</key><string>{{0,0},{8,8}}</string>
      </dict>
      <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
    </dict></plist>)");
    ASSERT_TRUE(plist.ok()) << plist.error();
    std::string error;
    // The count and the error are not alternatives: the good frame is added while the skipped ones
    // are reported.
    EXPECT_EQ(frames.addSpriteFrames(plist.dict(), texture.get(), "inline", &error), 1u);
    EXPECT_NE(frames.getSpriteFrame("good"), nullptr);
    EXPECT_FALSE(error.empty());

    PropertyList future = PropertyList::fromString(
        "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>7</integer></dict></dict></plist>");
    // With an empty frames dictionary the count would be 0 anyway; the message is what shows that
    // the format was refused.
    EXPECT_EQ(frames.addSpriteFrames(future.dict(), texture.get(), "future", &error), 0u);
    EXPECT_NE(error.find("format 7"), std::string::npos);

    EXPECT_FALSE(frames.addSpriteFramesWithFile("sheets/none.plist", &error));
    // The plist exists but the texture named for it does not, and the error has to name the
    // missing file.
    EXPECT_FALSE(frames.addSpriteFramesWithFile("sheets/sheet_f0.plist", "sheets/none.png", &error));
    EXPECT_NE(error.find("none.png"), std::string::npos);
}

TEST(SpriteFrameCacheNames, TextureFileSitsNextToThePlist) {
    PropertyList named = PropertyList::fromString(
        "<plist><dict><key>metadata</key><dict><key>textureFileName</key><string>x.png</string></dict></dict></plist>");
    PropertyList bare = PropertyList::fromString("<plist><dict><key>metadata</key><dict/></dict></plist>");
    EXPECT_EQ(SpriteFrameCache::textureFileFor("sheets/a.plist", named.dict()), "sheets/x.png");
    EXPECT_EQ(SpriteFrameCache::textureFileFor("sheets/game_sheet.plist", bare.dict()), "sheets/game_sheet.png");
    // The dot in the folder name is no extension: the name becomes v1.2/sheet.png, not v1.png.
    EXPECT_EQ(SpriteFrameCache::textureFileFor("v1.2/sheet", bare.dict()), "v1.2/sheet.png");
}
