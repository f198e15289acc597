/*
 * Checks how bitmap fonts are read and how text is laid out with them, using a small fixture font
 * of two pages. The fixture loads the text variant before each of its tests, while the table of
 * rejected inputs goes straight to the parser and needs no files. Layout rectangles have y growing
 * upwards from the bottom of the last line, so the expected numbers follow from line height, glyph
 * offsets, advances and kerning. Fonts and page textures are cached in shared state, which is why
 * the base fixture's set-up and tear-down enclose the font's lifetime.
 */
#include "engine/render/BitmapFont.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ProcessStateTest.h"

using namespace engine;

namespace {

class BitmapFontTest : public testsupport::EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        // Must come after the base set-up and before the load, because the font name below is
        // relative to this root.
        FileUtils::getInstance().setAssetRoot(RF_RENDER_FIXTURES);
        std::string error;
        font = BitmapFont::load("fonts/test_font.fnt", &error);
        ASSERT_TRUE(font) << error;
    }
    void TearDown() override {
        // Released before the base tear-down, so the fixture holds no font or page texture while
        // the shared state is taken apart.
        font.reset();
        EngineStateTest::TearDown();
    }
    RefPtr<BitmapFont> font;
};

}  // namespace

TEST_F(BitmapFontTest, ReadsTheToolsTextFormat) {
    const BitmapFontData& d = font->data();
    EXPECT_EQ(d.face, "Test Sans");
    // The size stays negative as parsed, so code that reads this field must not assume a positive
    // number.
    EXPECT_EQ(d.size, -12);
    EXPECT_EQ(d.lineHeight, 14.f);
    ASSERT_EQ(font->pageCount(), 2u);
    EXPECT_EQ(d.glyphs.at(66).xOffset, -1.f);
    EXPECT_EQ(d.glyphs.at(66).rect, Rect(8, 0, 6, 10));
    EXPECT_EQ(d.glyphs.at(322).page, 1);
    EXPECT_EQ(d.glyphs.count(128512), 1u);
    // Kerning belongs to an ordered pair: A then B pulls in by 2, while B then A gives 0 instead
    // of failing.
    EXPECT_EQ(d.kerning(65, 66), -2.f);
    EXPECT_EQ(d.kerning(66, 65), 0.f);
    EXPECT_EQ(BitmapFont::load("fonts/test_font.fnt"), font.get());  // kept by name

    // The gray page carries its glyphs in brightness: white glyphs on transparency.
    const Image& gray = font->page(0)->image();
    EXPECT_EQ(gray.pixel(2, 2), (Image::Rgba{255, 255, 255, 255}));
    // Only alpha is compared, since the colour of a fully clear pixel does not show.
    EXPECT_EQ(gray.pixel(20, 20).a, 0);
}

TEST(BitmapFontData, RejectsWhatItCannotDraw) {
    struct Case {
        const char* what;
        std::string text;
        const char* expect;
    };
    // Binary cases pass an explicit length because they contain zero bytes, which would end a
    // plain C string. After the four-byte signature and version, a block is one type byte and a
    // four-byte little-endian size. The second case claims 255 bytes but has 2 left; the third
    // stops after one of the four size bytes.
    const Case cases[] = {
        {"binary version 2", std::string("BMF\x02\x02\x0f\x00\x00\x00", 9), "version 2"},
        {"binary block past the end", std::string("BMF\x03\x04\xff\x00\x00\x00\x01\x02", 11), "past the end"},
        {"binary cut inside a block header", std::string("BMF\x03\x02\x0f", 6), "block header"},
        {"binary without chars", std::string("BMF\x03\x02\x0f\x00\x00\x00", 9) + std::string(15, '\x01'),
         "no pages or no chars"},
        {"xml not closed", "<?xml version=\"1.0\"?><font><common lineHeight=\"8\"", "XML"},
        {"xml of something else", "<plist><dict/></plist>", "<font>"},
        {"xml char on a missing page",
         "<font><common lineHeight=\"8\" pages=\"1\"/><pages><page id=\"0\" file=\"a.png\"/></pages>"
         "<chars><char id=\"65\" width=\"2\" page=\"3\"/></chars></font>",
         "page 3"},
        {"no common", "info face=\"x\"\npage id=0 file=\"a.png\"\nchar id=65 page=0\n", "common"},
        {"no chars", "common lineHeight=8 pages=1\npage id=0 file=\"a.png\"\n", "no pages or no chars"},
        {"missing page", "common lineHeight=8 pages=1\npage id=0 file=\"a.png\"\nchar id=65 width=2 page=3\n",
         "page 3"},
    };
    for (const Case& c : cases) {
        BitmapFontData data;
        std::string error;
        EXPECT_FALSE(BitmapFontData::parse(c.text, data, &error)) << c.what;
        // Being refused is not enough: the message must name the expected cause, so an input
        // rejected for some other reason fails here.
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
}

// The font tool's three variants of one font read into the same table and lay text out alike.
TEST_F(BitmapFontTest, TextXmlAndBinaryVariantsReadAlike) {
    const BitmapFontData& text = font->data();
    for (const char* file : {"fonts/test_font_xml.fnt", "fonts/test_font_bin.fnt"}) {
        SCOPED_TRACE(file);
        std::string error;
        RefPtr<BitmapFont> other = BitmapFont::load(file, &error);
        ASSERT_TRUE(other) << error;
        const BitmapFontData& d = other->data();
        EXPECT_EQ(d.face, text.face);
        EXPECT_EQ(d.size, text.size);
        EXPECT_EQ(d.lineHeight, text.lineHeight);
        EXPECT_EQ(d.base, text.base);
        EXPECT_EQ(d.scaleW, text.scaleW);
        EXPECT_EQ(d.pageFiles, text.pageFiles);
        ASSERT_EQ(d.glyphs.size(), text.glyphs.size());
        // The table sizes are already equal, so finding each id of one table in the other proves
        // that both hold the same ids.
        for (const auto& [id, g] : text.glyphs) {
            ASSERT_EQ(d.glyphs.count(id), 1u) << id;
            const BitmapFontGlyph& h = d.glyphs.at(id);
            EXPECT_EQ(h.rect, g.rect) << id;
            EXPECT_EQ(h.xOffset, g.xOffset) << id;
            EXPECT_EQ(h.yOffset, g.yOffset) << id;
            EXPECT_EQ(h.xAdvance, g.xAdvance) << id;
            EXPECT_EQ(h.page, g.page) << id;
        }
        EXPECT_EQ(d.kernings, text.kernings);
        ASSERT_EQ(other->pageCount(), 2u);
        EXPECT_EQ(other->page(1), font->page(1)) << "the pages are the same files";
        // The literal is split because A is a hex digit and would otherwise be read as part of the
        // \x82 escape. The width of 20 makes the comparison cover wrapping as well.
        TextLayout a = font->layout(
                       "AB\xC5\x82"
                       "A B",
                       20.f),
                   b = other->layout(
                       "AB\xC5\x82"
                       "A B",
                       20.f);
        ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
        for (size_t i = 0; i < a.glyphs.size(); ++i) EXPECT_EQ(a.glyphs[i].quad, b.glyphs[i].quad) << i;
        EXPECT_EQ(a.size, b.size);
    }
}

TEST_F(BitmapFontTest, LayoutAppliesKerningOffsetsAndFollowsTheText) {
    TextLayout ab = font->layout("AB");
    ASSERT_EQ(ab.glyphs.size(), 2u);
    EXPECT_EQ(ab.glyphs[0].quad, Rect(0, 2, 8, 10));  // top of the line is 14; yoffset 2, height 10
    EXPECT_EQ(ab.glyphs[1].quad, Rect(6, 2, 6, 10));  // 9 advance - 2 kerning - 1 xoffset
    // Width adds up advances, not quads: 9 - 2 + 6 = 13, although B's quad already ends at 12.
    EXPECT_EQ(ab.size, Size(13, 14));
    // Empty text has no width but still takes the height of one line.
    EXPECT_EQ(font->layout("").size, Size(0, 14));
    EXPECT_EQ(font->layout("A\nA").size, Size(9, 28));

    TextLayout utf8 = font->layout(
        "\xC5\x82"
        "A \xF0\x9F\x98\x80");  // "łA 😀"
    // Four characters give three glyphs: the space moves the pen but places nothing.
    ASSERT_EQ(utf8.glyphs.size(), 3u);
    EXPECT_EQ(utf8.glyphs[0].glyph->id, 322u);
    EXPECT_EQ(utf8.glyphs[1].quad.origin.x, 9.f);  // 8 advance + 1 kerning
    EXPECT_EQ(utf8.glyphs[2].glyph->id, 128512u);
    EXPECT_EQ(font->layout("\xFF\xC5").glyphs.size(), 0u);  // broken UTF-8 draws nothing, safely
}

TEST_F(BitmapFontTest, WrapsAtSpacesAndAlignsEachLine) {
    struct Case {
        TextAlignment alignment;
        float secondLineX;
    };
    for (const Case& c :
         {Case{TextAlignment::Left, 0.f}, Case{TextAlignment::Center, 8.5f}, Case{TextAlignment::Right, 17.f}}) {
        TextLayout t = font->layout("AB AB AB", 30.f, c.alignment);  // "AB AB" is exactly 30 wide
        EXPECT_EQ(t.lines, 2u);
        EXPECT_EQ(t.size, Size(30, 28));
        ASSERT_EQ(t.glyphs.size(), 6u);
        // Spaces have no entry, so index 4 is the A that starts the second line. That line is 13
        // wide in a block of 30, which leaves 17: none of it goes in front for left, 8.5 for
        // centre, 17 for right.
        EXPECT_EQ(t.glyphs[4].quad.origin, Vec2(c.secondLineX, 2.f));
        // The first line sits one line height above the last: 14 + 2 = 16.
        EXPECT_EQ(t.glyphs[0].quad.origin.y, 16.f);
    }
    // The size is the text's own, not the wrap width.
    EXPECT_EQ(font->layout("AB AB AB", 40.f).size, Size(30, 28));
    // A word wider than the line is never split: it keeps a line of its own.
    TextLayout longWord = font->layout("AB AAAAAAAA AB", 20.f);
    // AB is 13 wide and fits into 20, the run of eight As does not, so the lines hold 2, 8 and 2
    // glyphs.
    EXPECT_EQ(longWord.lines, 3u);
    EXPECT_EQ(longWord.glyphs.size(), 12u);
    EXPECT_GT(longWord.size.width, 20.f);
}

TEST_F(BitmapFontTest, ContentScaleTurnsPixelsIntoPoints) {
    // The fixture has already loaded this font at scale 1. Both caches are emptied so that the
    // next load really reads it again under scale 2 instead of returning the kept one.
    BitmapFont::purgeCache();
    TextureCache::shared().removeAll();
    TextureCache::shared().setContentScale(2.f);
    RefPtr<BitmapFont> medium = BitmapFont::load("fonts/test_font.fnt");
    // Put back before measuring: the halved numbers below show that the font keeps the scale it
    // was loaded under.
    TextureCache::shared().setContentScale(1.f);
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->lineHeight(), 7.f);
    // Half of the 13 by 14 that the same text measures at scale 1.
    EXPECT_EQ(medium->layout("AB").size, Size(6.5f, 7.f));
}
