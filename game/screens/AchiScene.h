#pragma once
// The achievements screen: six category tabs down the right edge, a title bar naming the category on
// show with a back button, and for that category a scrolling list of its achievements with their
// rewards and a mark on the completed ones. Pushed over the menu, it pops itself back.

#include <array>
#include <string>
#include <vector>

#include "game/screens/InfoScreen.h"

namespace engine {
class Label;
class MenuItem;
class Scene;
class ScrollView;
}  // namespace engine

class GameManager;
class LangManager;

class AchiScene : public InfoScreen {
public:
    static constexpr int kCategoryCount = 6;
    // A completed achievement's row carries a check mark (a letter would read as "not done").
    static constexpr const char* kCompletedMark = "\u2713";

    static engine::Scene* scene();
    static AchiScene* create();
    bool init() override;

    // Shows category 1 to 6 from the top of its list; any other number does nothing.
    void switchCategory(int category);

    void travelCallback(engine::MenuItem* sender);
    void flyerCallback(engine::MenuItem* sender);
    void mechCallback(engine::MenuItem* sender);
    void collectorCallback(engine::MenuItem* sender);
    void millionaireCallback(engine::MenuItem* sender);
    void fanaticCallback(engine::MenuItem* sender);

    // For tests and the host: what the screen shows.
    engine::Label* getTitle() const { return title_; }
    engine::MenuItem* getSelectedTab() const { return selectedTab_; }
    engine::MenuItem* getTab(int category) const;
    engine::ScrollView* getList(int category) const;
    // The rows of a category, top first.
    const std::vector<engine::ColorLayer*>& getRows(int category) const;
    engine::MenuItem* getBackItem() const { return backItem_; }

protected:
    friend struct engine::Creation;
    AchiScene() = default;

    void initAchievements();

private:
    void selectTab(int category);
    float listViewHeight() const;
    double titleRoom() const;

    GameManager* gameManager_ = nullptr;
    LangManager* langManager_ = nullptr;
    float tabColumnWidth_ = 0.f;
    float tabHeight_ = 0.f;
    float headerHeight_ = 0.f;
    std::vector<std::string> keys_;
    engine::MenuItem* selectedTab_ = nullptr;
    std::array<engine::MenuItem*, kCategoryCount> tabs_{};
    engine::Label* title_ = nullptr;
    std::array<engine::ScrollView*, kCategoryCount> lists_{};
    std::array<std::vector<engine::ColorLayer*>, kCategoryCount> rows_;
    engine::MenuItem* backItem_ = nullptr;
};
