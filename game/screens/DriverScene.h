#pragma once
// The driver profile: the player's lifetime statistics beside a driver picture, read once when the
// screen is built, and a share button that offers them to the social service through a pop-up. Pushed
// over the menu, it pops itself back.

#include <cstdint>
#include <string>

#include "game/screens/InfoScreen.h"

namespace engine {
class Menu;
class MenuItem;
class Scene;
class ScrollView;
}  // namespace engine

class GameManager;
class LangManager;

class DriverScene : public InfoScreen {
public:
    static constexpr int kStatisticCount = 8;

    static engine::Scene* scene();
    static DriverScene* create();
    bool init() override;

    // "1hr 2min 3sec" with the given unit words ("hr", "min", "sec" unless told); hours wrap at 24.
    struct TimeUnits {
        std::string hours = "hr", minutes = "min", seconds = "sec";
    };
    static std::string timeToString(uint32_t ms, const TimeUnits& units);
    static std::string timeToString(uint32_t ms);
    std::string generateShareText() const;

    void shareCallback(engine::MenuItem* sender);
    void shareSelector();
    void loginShareSelector();

    // For tests and the host.
    engine::ScrollView* getList() const { return list_; }
    engine::Menu* getMenu() const { return menu_; }
    engine::MenuItem* getShareItem() const { return shareItem_; }
    engine::MenuItem* getBackItem() const { return backItem_; }
    // The phrase key and the value as shown of statistic 0 to 7, in table order.
    static const char* statisticKey(int index);
    std::string statisticValue(int index) const;
    // The unit words of shown times in the current language.
    TimeUnits timeUnits() const;

protected:
    friend struct engine::Creation;
    DriverScene() = default;

private:
    float headerHeight_ = 0.f;
    engine::ScrollView* list_ = nullptr;
    GameManager* gameManager_ = nullptr;
    LangManager* langManager_ = nullptr;
    engine::Menu* menu_ = nullptr;
    int32_t achievements_ = 0;
    uint32_t coins_ = 0;
    uint32_t distance_ = 0;
    uint32_t playTime_ = 0;
    uint32_t airTime_ = 0;
    int32_t upgrades_ = 0;
    int32_t stars_ = 0;
    int32_t vehicles_ = 0;
    engine::MenuItem* shareItem_ = nullptr;
    engine::MenuItem* backItem_ = nullptr;
};
