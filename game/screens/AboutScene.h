#pragma once
// The credits: a header with the title and a back button over a column that scrolls up and down,
// holding the maker's logo and the list of the tools, libraries and content sources the game is made
// with. Pushed over the menu, it pops itself back; it always opens at the top of the column.

#include <string>

#include "game/screens/InfoScreen.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Scene;
class ScrollView;
}  // namespace engine

class GameManager;
class LangManager;

class AboutScene : public InfoScreen {
public:
    static engine::Scene* scene();
    static AboutScene* create();
    bool init() override;

    // Three sections (tools, graphics, audio); each opens with "*** Title ***" and a line holding a
    // single space, and each entry is its name, its source lines and a line holding a single space.
    static std::string creditsText();

    // For tests and the host.
    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::Menu* getBackMenu() const { return backMenu_; }
    engine::Label* getCreditsLabel() const { return creditsLabel_; }

protected:
    friend struct engine::Creation;
    AboutScene() = default;

private:
    float headerHeight_ = 0.f;
    engine::ScrollView* scrollView_ = nullptr;
    GameManager* gameManager_ = nullptr;
    LangManager* langManager_ = nullptr;
    engine::Menu* backMenu_ = nullptr;
    engine::Label* creditsLabel_ = nullptr;
};
