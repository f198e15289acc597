// The credits: the text's sections and entries, and the column opening with the logo under the header.
#include "game/screens/AboutScene.h"

#include <sstream>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "tests/game/screens/InfoScreenFixture.h"

namespace {

using screenstest::InfoScreenTest;

// One credits section as read back: an entry is a list of lines, the name first and its source
// after it.
struct Section {
    std::string title;
    std::vector<std::vector<std::string>> entries;
};

// Reads the text back by its layout rules; a line that breaks them fails the test.
std::vector<Section> parseCredits(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline yields no extra line for a final newline, so one at the end of the text is not
    // mistaken for a blank line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<Section> sections;
    std::vector<std::string> entry;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The position 0 makes rfind a prefix test. The prefix also guarantees the four characters
        // that the size - 4 below relies on.
        if (line.rfind("*** ", 0) == 0) {
            EXPECT_TRUE(entry.empty()) << "entry not closed before " << line;
            EXPECT_GE(line.size(), 8u);
            EXPECT_EQ(line.substr(line.size() - 4), " ***");
            // Cuts the four marks off each end: "*** Tools ***" has 13 characters, and 5 from
            // position 4 are "Tools".
            sections.push_back({line.substr(4, line.size() - 8), {}});
            EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1] == " ") << "no spacer after " << line;
            // Steps over the spacer, which would otherwise read as the end of an empty entry.
            ++i;
        } else if (line == " ") {
            EXPECT_FALSE(entry.empty()) << "empty entry at line " << i;
            // EXPECT does not stop the parse, so an entry before any header must not reach back()
            // on an empty list.
            if (!sections.empty()) sections.back().entries.push_back(entry);
            entry.clear();
        } else {
            EXPECT_FALSE(line.empty()) << "blank line " << i;
            EXPECT_FALSE(sections.empty()) << "text before the first section";
            entry.push_back(line);
        }
    }
    // An entry is stored only at its closing line, so an unclosed last one would be missing from
    // the counts.
    EXPECT_TRUE(entry.empty()) << "the last entry has no closing line";
    return sections;
}

TEST(AboutSceneCreditsTest, ThreeSectionsOfSevenSeventeenAndTenEntriesEachNamedWithItsSource) {
    const std::vector<Section> sections = parseCredits(AboutScene::creditsText());
    ASSERT_EQ(sections.size(), 3u);
    const struct {
        const char* title;
        size_t entries;
    } expected[] = {{"Tools", 7}, {"Graphics", 17}, {"Audio", 10}};
    for (size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(sections[s].title, expected[s].title);
        EXPECT_EQ(sections[s].entries.size(), expected[s].entries) << sections[s].title;
        for (const auto& entry : sections[s].entries) EXPECT_GE(entry.size(), 2u) << entry.front() << " has no source";
    }
    const std::string text = AboutScene::creditsText();
    for (const char* name :
         {"CMake", "GCC", "Box2D", "JsonCpp", "SDL2", "OpenGL ES", "OpenAL Soft", "libvorbis", "libpng", "SQLite",
          "pugixml", "zlib", "libtiff", "FreeType", "librsvg", "GoogleTest", "DejaVu"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

class AboutSceneTest : public InfoScreenTest {};

TEST_F(AboutSceneTest, OpensWithTheLogoUnderTheHeaderAndTheCreditsBelowIt) {
    AboutScene* screen = open<AboutScene>(AboutScene::scene());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isTouchEnabled());
    engine::ScrollView* view = screen->getScrollView();
    engine::Node* container = view->container();
    const engine::Sprite* logo = nullptr;
    // Only direct children are searched, and the cast skips whatever is not a sprite.
    for (engine::Node* child : container->children())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) logo = sprite;
    ASSERT_NE(logo, nullptr) << "ostrel_logo.png did not load";

    const engine::Rect window = view->viewRectInWorld();
    // The middle of the logo's top edge, in world coordinates so that it compares with the view's
    // rectangle.
    const engine::Vec2 logoTop = logo->convertToWorldSpace(
        {logo->contentSize().width * 0.5f, logo->contentSize().height});
    EXPECT_LT(logoTop.y, window.origin.y + window.size.height);
    // The gap under the view's upper edge stays below a tenth of the screen height.
    EXPECT_GT(logoTop.y, window.origin.y + window.size.height - 0.1f * static_cast<float>(ScreenPoints::height));

    // The credits start below the logo and run on past the lower edge: the player drags to read on.
    engine::Label* credits = screen->getCreditsLabel();
    const engine::Vec2 creditsBottom = credits->convertToWorldSpace({0.f, 0.f});
    EXPECT_LT(creditsBottom.y, 0.f);
    // No line is wider than the column, so none wraps into a stray extra line.
    std::istringstream lines(AboutScene::creditsText());
    for (std::string line; std::getline(lines, line);) {
        // Given no line width, so its size is the line's natural one.
        engine::Label* single = engine::Label::createWithFont(line, credits->font());
        EXPECT_LE(single->contentSize().width, credits->lineWidth()) << line;
    }

    const engine::Vec2 before = view->contentOffset();
    dragView(view, 0.f, 100.f);
    // The content need only follow for half of the 100 point drag.
    EXPECT_GT(view->contentOffset().y, before.y + 50.f);
}

}  // namespace
