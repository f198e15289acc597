/*
 * Builds the credits screen: a title band with a back button at the top, and below it a scrolling
 * column of credits with the logo above the text. The static section table is flattened into one
 * string, which a single scaled label shows. Layout runs from the top down, since the fitted title
 * sets the band's height and the band sets what is left for the scroll view. The text and logo
 * heights then size the scrolled container, which has to be known before the view can be moved to
 * its top.
 */
#include "game/screens/AboutScene.h"

#include <initializer_list>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"

using screen_layout::fitTitle;
using screen_layout::frameWidth;
using screen_layout::kFont;
using screen_layout::toFloat;

namespace {

// Applied to the label after its text is laid out, so heights read from the label must be
// multiplied by it before they are used for placement.
constexpr float kCreditsScale = 0.34f;
constexpr engine::Color4B kBackground{36, 36, 36, 255};
constexpr engine::Color4B kBand{50, 50, 50, 255};

// An initializer_list only points at its array and does not own it. That works here because the
// table has static lifetime; an Entry filled inside a function and kept for later would refer to
// an array that is gone.
struct Entry {
    const char* name;
    std::initializer_list<const char*> sources;
};

struct Section {
    const char* title;
    std::initializer_list<Entry> entries;
};

// Lines are kept short: the credits are shown at a third of the font's size in a column as wide as the
// screen, and a longer line would wrap into a stray extra line.
const Section kSections[] = {
    {"Tools",
     {
         {"CMake and Ninja", {"cmake.org", "ninja-build.org"}},
         {"GCC", {"gcc.gnu.org"}},
         {"Box2D", {"box2d.org", "physics of the vehicles"}},
         {"JsonCpp", {"jsoncpp on GitHub", "reads the scenes"}},
         {"SQLite", {"sqlite.org", "keeps the progress"}},
         {"pugixml", {"pugixml.org", "reads property lists"}},
         {"GoogleTest", {"googletest on GitHub", "tests the game"}},
     }},
    {"Graphics",
     {
         {"SDL2", {"libsdl.org", "the desktop window"}},
         {"Mesa and OpenGL ES 2.0", {"mesa3d.org", "draws every frame"}},
         {"libpng", {"libpng.org", "reads the pictures"}},
         {"libtiff", {"libtiff.gitlab.io", "particle images"}},
         {"zlib", {"zlib.net", "compressed images"}},
         {"FreeType", {"freetype.org", "renders the font"}},
         {"librsvg", {"GNOME's librsvg", "renders the vector art"}},
         {"DejaVu fonts", {"dejavu-fonts.github.io", "the letters"}},
         {"Vehicles", {"drawn for the game", "by its art generator"}},
         {"Forest and city", {"drawn for the game", "by its art generator"}},
         {"Planet and mountains", {"drawn for the game", "by its art generator"}},
         {"Ground and scenery", {"drawn for the game", "by its art generator"}},
         {"Coins, stars, clocks", {"drawn for the game", "by its art generator"}},
         {"Sparks, dust, smoke", {"made for the game", "by its particle tool"}},
         {"Buttons and icons", {"drawn for the game", "by its art generator"}},
         {"Logo", {"drawn for the game", "by its art generator"}},
         {"Tracks and vehicles", {"laid out for the game", "by its scene generator"}},
     }},
    {"Audio",
     {
         {"OpenAL Soft", {"openal-soft.org", "plays every sound"}},
         {"libvorbis", {"xiph.org", "Ogg Vorbis files"}},
         {"Engine", {"made for the game by", "its sound generator"}},
         {"Coin and star", {"made for the game by", "its sound generator"}},
         {"Clock", {"made for the game by", "its sound generator"}},
         {"Click and splash", {"made for the game by", "its sound generator"}},
         {"Cash in", {"made for the game by", "its sound generator"}},
         {"Achievement", {"made for the game by", "its sound generator"}},
         {"Explosion", {"made for the game by", "its sound generator"}},
         {"Music", {"made for the game by", "its sound generator"}},
     }},
};

}  // namespace

// Writes each section as a heading and each entry as its name with one line per source, with
// spacer lines that hold a single space. An entry becomes "GCC\ngcc.gnu.org\n \n". After the final
// break is dropped, the text ends in such a spacer line.
std::string AboutScene::creditsText() {
    std::string text;
    for (const Section& section : kSections) {
        text += std::string("*** ") + section.title + " ***\n \n";
        for (const Entry& entry : section.entries) {
            text += std::string(entry.name) + "\n";
            for (const char* source : entry.sources) text += std::string(source) + "\n";
            text += " \n";
        }
    }
    // The last line needs no break after it.
    if (!text.empty()) text.pop_back();
    return text;
}

engine::Scene* AboutScene::scene() { return engine::Scene::createWith(AboutScene::create()); }

AboutScene* AboutScene::create() { return engine::create<AboutScene>(); }

// Returns false if the base layer, the title or the credits label cannot be made. A missing back
// button or logo is tolerated, and the rest of the screen is built without it.
bool AboutScene::init() {
    if (!initWithColor(kBackground)) return false;
    gameManager_ = GameManager::getSharedGameManager();
    langManager_ = LangManager::getSharedLangManager();

    const double W = ScreenPoints::width;
    const double H = ScreenPoints::height;

    engine::Label* title = engine::Label::create(langManager_->getPhrase("about"), kFont, 0.f,
                                                 engine::TextAlignment::Center);
    if (!title) return false;
    // The title is centred, so the button's width and its margin are kept free on both sides. On a
    // screen 1000 wide with a button of 100, that leaves 1000 - 2 * (100 + 20) = 760.
    fitTitle(title, W - 2.0 * (frameWidth("menu_back_up.png") + 0.02 * W));
    // Read after fitTitle, which may have changed the scale; the content size alone does not
    // include it.
    const double titleHeight = title->contentSize().height * title->scale();
    title->setPosition(ScreenPoints::center.x, toFloat(ScreenPoints::tm.y - titleHeight * 0.5 - 0.02 * H));
    addChild(title, 1);

    // The title gets 0.02 * H above and below it. At H = 1000 and a title height of 60 the band is
    // 100 high, and the title's centre lies 50 below the top edge.
    headerHeight_ = toFloat(titleHeight + 0.04 * H);
    engine::ColorLayer* header = engine::ColorLayer::create(kBand, toFloat(W), headerHeight_);
    header->setPosition(ScreenPoints::tl.x, toFloat(ScreenPoints::tl.y - titleHeight - 0.04 * H));
    addChild(header, 0);

    engine::MenuItem* back = engine::MenuItemSprite::createWithSpriteFrameNames(
        "menu_back_up.png", "menu_back_down.png", {}, [this](engine::MenuItem* item) { backCallback(item); });
    // Shares the title's vertical centre, so the title must be positioned first.
    if (back)
        back->setPosition(toFloat(ScreenPoints::tl.x + back->contentSize().width * 0.5 + 0.01 * W),
                          title->position().y);
    // Without the button the menu is created empty, so the lines that position and add it need no
    // special case.
    backMenu_ = back ? engine::Menu::create({back}) : engine::Menu::create();
    backMenu_->setPosition(0.f, 0.f);
    addChild(backMenu_, 1);

    creditsLabel_ = engine::Label::create(creditsText(), kFont, toFloat(W), engine::TextAlignment::Center);
    if (!creditsLabel_) return false;
    creditsLabel_->setScale(kCreditsScale);
    const double creditsHeight = creditsLabel_->contentSize().height * kCreditsScale;
    engine::Sprite* logo = engine::Sprite::create("ostrel_logo.png");
    const double logoHeight = logo ? logo->contentSize().height : 0.0;

    engine::Layer* container = engine::Layer::create();
    // The extra 0.06 * H is the gap of 0.04 * H between text and logo plus 0.02 * H above the
    // logo. With H = 1000, text of 3000 and a logo of 200, the container is 3260 high and the logo
    // ends at 3240.
    container->setContentSize({toFloat(W), toFloat(creditsHeight + logoHeight + 0.06 * H)});
    // Heights in the container count upwards from its bottom, so the text fills the lowest part
    // and the logo goes on top of it.
    creditsLabel_->setPosition(ScreenPoints::center.x, toFloat(creditsHeight * 0.5));
    container->addChild(creditsLabel_, 1);
    if (logo) {
        logo->setPosition(ScreenPoints::center.x,
                          toFloat(creditsLabel_->position().y + creditsHeight * 0.5 + logoHeight * 0.5 + 0.04 * H));
        container->addChild(logo);
    }

    const float viewHeight = toFloat(H - headerHeight_);
    scrollView_ = engine::ScrollView::create({toFloat(W), viewHeight}, container);
    scrollView_->setDirection(engine::ScrollDirection::Vertical);
    scrollView_->setPosition(0.f, 0.f);
    // Lines up the container's top with the view's top, so the screen opens at the logo. A view of
    // 560 and a container of 2000 give an offset of -1440; an offset of 0 would show the end of
    // the credits first.
    scrollView_->setContentOffset({0.f, viewHeight - container->contentSize().height}, false);
    addChild(scrollView_, 1);
    return true;
}
