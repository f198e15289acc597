#pragma once
// The coin offers: the like offer (paid once, listed until its reward has come) and the free-coins
// offer wall, each handed to the application layer; the coins arrive later through its callbacks while
// the player is back in the menu. Shows the balance as it was when the screen was built.

#include <string>
#include <vector>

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

class ShopScene : public InfoScreen {
public:
    static engine::Scene* scene();
    static ShopScene* create();
    bool init() override;

    void coinFreeCallback(engine::MenuItem* sender);
    void coinFBCallback(engine::MenuItem* sender);

    // For tests and the host.
    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::Menu* getBackMenu() const { return backMenu_; }
    engine::Label* getBalanceLabel() const { return balanceLabel_; }
    // The offers' rows and buttons, top first.
    const std::vector<engine::ColorLayer*>& getRows() const { return rows_; }
    const std::vector<engine::MenuItem*>& getOfferButtons() const { return offerButtons_; }
    const std::vector<std::string>& getOfferAmounts() const { return offerAmounts_; }
    const std::vector<std::string>& getOfferCaptions() const { return offerCaptions_; }

protected:
    friend struct engine::Creation;
    ShopScene() = default;

    void initButtons();

private:
    using Handler = void (ShopScene::*)(engine::MenuItem*);

    float headerHeight_ = 0.f;
    engine::ScrollView* scrollView_ = nullptr;
    GameManager* gameManager_ = nullptr;
    LangManager* langManager_ = nullptr;
    engine::Menu* backMenu_ = nullptr;
    std::vector<std::string> offerAmounts_;
    std::vector<std::string> offerCaptions_;
    std::vector<Handler> offerHandlers_;
    std::vector<bool> offerIsLike_;
    engine::Label* balanceLabel_ = nullptr;
    std::vector<engine::ColorLayer*> rows_;
    std::vector<engine::MenuItem*> offerButtons_;
};
