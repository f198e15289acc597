/*
 * Builds the whole achievements screen once and afterwards only shows and hides parts of it. init
 * measures the tab art, lays out the title, bands, tabs and back button, then has initAchievements
 * deal the achievement keys into six scroll lists. A tab press runs through its callback to
 * selectTab, which moves the highlight, and on to switchCategory, which swaps the title and the
 * visible list. Categories count from 1 in the methods' arguments and from 0 in the arrays, hence
 * the subtraction in the lookups. Rewards and completion are read while the rows are built, so an
 * open screen does not follow later changes.
 */
#include "game/screens/AchiScene.h"

#include <algorithm>
#include <string>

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

constexpr engine::Color4B kBackground{36, 36, 36, 255};
constexpr engine::Color4B kBand{50, 50, 50, 255};
constexpr engine::Color3B kDarkRow{18, 18, 18};
constexpr engine::Color3B kLightRow{36, 36, 36};
// The strip right of each row's separator that holds the completion mark.
constexpr double kMarkStrip = 50.0;

struct Category {
    const char* titleKey;
    const char* icon;
};

// Entry i belongs to category i + 1, and kHandlers in init follows the same order: index 2 holds
// the mech entry and mechCallback, which selects category 3. Reordering one table alone would put
// the wrong icon on a tab.
constexpr Category kCategories[AchiScene::kCategoryCount] = {
    {"travel_cat", "travel_a.png"},
    {"flyer_cat", "flyer_a.png"},
    {"mech_cat", "mech_a.png"},
    {"collector_cat", "collector_a.png"},
    {"millionaire_cat", "millionaire_a.png"},
    {"fanatic_cat", "fanatic_a.png"},
};

bool isCategory(int category) { return category >= 1 && category <= AchiScene::kCategoryCount; }

}  // namespace

engine::Scene* AchiScene::scene() { return engine::Scene::createWith(AchiScene::create()); }

AchiScene* AchiScene::create() { return engine::create<AchiScene>(); }

bool AchiScene::init() {
    if (!initWithColor(kBackground)) return false;
    langManager_ = LangManager::getSharedLangManager();
    gameManager_ = GameManager::getSharedGameManager();
    keys_ = gameManager_->getAllAchievementKeysInOrder();

    const double W = ScreenPoints::width;
    const double H = ScreenPoints::height;

    // Used only for measuring and not added to the screen. The column is 6 points wider than the
    // tab, which leaves 3 points on either side once tabX is worked out.
    engine::Sprite* tabProbe = engine::Sprite::createWithSpriteFrameName("achi_tab.png");
    if (!tabProbe) return false;
    tabColumnWidth_ = tabProbe->contentSize().width + 6.f;
    tabHeight_ = tabProbe->contentSize().height;
    const double tabWidth = tabProbe->contentSize().width;

    title_ = engine::Label::create(langManager_->getPhrase(kCategories[0].titleKey), kFont, 0.f,
                                   engine::TextAlignment::Center);
    if (!title_) return false;
    fitTitle(title_, titleRoom());
    const double titleHeight = title_->contentSize().height * title_->scale();
    title_->setPosition(toFloat((W - tabColumnWidth_) * 0.5),
                        toFloat(ScreenPoints::tm.y - titleHeight * 0.5 - 0.02 * H));
    addChild(title_, 1);

    // Fixed by the first category's title, with a margin of 0.02 H above and below it.
    // switchCategory refits the title but leaves this height alone, so the bar and the lists keep
    // their size.
    headerHeight_ = toFloat(titleHeight + 0.04 * H);
    const double listWidth = W - tabColumnWidth_;
    engine::ColorLayer* titleBar = engine::ColorLayer::create(kBand, toFloat(listWidth), headerHeight_);
    titleBar->setPosition(ScreenPoints::tl.x, toFloat(ScreenPoints::tl.y - titleHeight - 0.04 * H));
    addChild(titleBar, 0);

    engine::ColorLayer* tabColumn = engine::ColorLayer::create(kBand, tabColumnWidth_, toFloat(H));
    tabColumn->setPosition(ScreenPoints::br.x - tabColumnWidth_, ScreenPoints::br.y);
    addChild(tabColumn, 0);

    using Handler = void (AchiScene::*)(engine::MenuItem*);
    constexpr Handler kHandlers[kCategoryCount] = {
        &AchiScene::travelCallback,    &AchiScene::flyerCallback,       &AchiScene::mechCallback,
        &AchiScene::collectorCallback, &AchiScene::millionaireCallback, &AchiScene::fanaticCallback,
    };
    engine::Menu* menu = engine::Menu::create();
    // Six tabs leave seven equal gaps, counting those at the top and bottom edges. With H = 320
    // and tabs 40 high, the gap is (320 - 240) / 7, about 11.4 points.
    const double gap = (H - kCategoryCount * static_cast<double>(tabHeight_)) / (kCategoryCount + 1);
    const double tabX = ScreenPoints::tr.x - tabWidth * 0.5 - 3.0;
    double tabY = ScreenPoints::tr.y - tabHeight_ * 0.5 - gap;
    for (int i = 0; i < kCategoryCount; ++i) {
        const Handler handler = kHandlers[i];
        auto* tab = engine::MenuItemSprite::createWithSpriteFrameNames(
            "achi_tab.png", {}, "achi_tab_selected.png",
            [this, handler](engine::MenuItem* item) { (this->*handler)(item); });
        if (!tab) return false;
        tab->setPosition(toFloat(tabX), toFloat(tabY));
        menu->addItem(tab);
        tabs_[static_cast<size_t>(i)] = tab;
        // The icon is a separate sprite at depth 2, above the menu at depth 1. If its frame cannot
        // be loaded, the tab still works without a picture.
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kCategories[i].icon)) {
            icon->setPosition(tab->position());
            addChild(icon, 2);
        }
        tabY -= tabHeight_ + gap;
    }
    // The open tab is the disabled one: its disabled picture is the selected look. Category 1
    // starts out this way, matching the title set above and the list that initAchievements leaves
    // visible.
    selectedTab_ = tabs_[0];
    selectedTab_->setEnabled(false);

    backItem_ = engine::MenuItemSprite::createWithSpriteFrameNames(
        "menu_back_up.png", "menu_back_down.png", {}, [this](engine::MenuItem* item) { backCallback(item); });
    if (!backItem_) return false;
    backItem_->setPosition(toFloat(ScreenPoints::tl.x + backItem_->contentSize().width * 0.5 + 0.01 * W),
                           title_->position().y);
    menu->addItem(backItem_);
    // With the menu at the origin, item positions are also screen positions. The icons, which are
    // children of the screen and not of the menu, rely on this when they copy their tab's
    // position.
    menu->setPosition(0.f, 0.f);
    addChild(menu, 1);

    initAchievements();
    return true;
}

// The title is centred, so the room for the back button is taken off on both sides, though only
// the left has a button. With W = 480, a 66-point column and a 50-point button, 480 - 66 - 2 * (50
// + 9.6) leaves 294.8. tabColumnWidth_ must be set first.
double AchiScene::titleRoom() const {
    return ScreenPoints::width - tabColumnWidth_ - 2.0 * (frameWidth("menu_back_up.png") + 0.02 * ScreenPoints::width);
}

float AchiScene::listViewHeight() const { return toFloat(ScreenPoints::height - static_cast<double>(headerHeight_)); }

// Builds one container per category, fills it with rows, then wraps it in a scroll list. It needs
// keys_, tabColumnWidth_ and headerHeight_, so init calls it last. A category without achievements
// still gets an empty list, so lists_ has no null entries for switchCategory to trip over.
void AchiScene::initAchievements() {
    const double W = ScreenPoints::width;
    const double H = ScreenPoints::height;
    const double listWidth = W - tabColumnWidth_;

    std::array<engine::ColorLayer*, kCategoryCount> containers{};
    for (auto& container : containers) container = engine::ColorLayer::create({0, 0, 0, 255}, toFloat(listWidth), 0.f);

    // Walked backwards because the containers grow upwards from y = 0: the last key of a category
    // ends up at the bottom and the first at the top.
    for (auto key = keys_.rbegin(); key != keys_.rend(); ++key) {
        const int category = gameManager_->getAchievementCategory(*key);
        // Only the six categories have a list; a key outside them (or unknown to the catalogue) has
        // nowhere to go and is left out.
        if (!isCategory(category)) continue;
        const bool completed = gameManager_->getAchievementStatus(*key);
        const uint32_t reward = gameManager_->getAchievementCoins(*key);

        // The reward never wraps: in this font a five-digit amount is wider than the 64 points a
        // wrapping label would allow, and a number broken over two lines misreads.
        engine::Label* rewardLabel = engine::Label::create("+" + std::to_string(reward), kFont, 0.f,
                                                           engine::TextAlignment::Center);
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("ostrel_coin.png");
        // The line width counts in the label's own units, before its half scale: the text area left of
        // the separator, less a margin, is twice as wide in those units.
        constexpr double kNameScale = 0.5;
        engine::Label* name = engine::Label::create(langManager_->getPhrase(*key), kFont,
                                                    toFloat((listWidth - kMarkStrip - 0.04 * W) / kNameScale),
                                                    engine::TextAlignment::Center);
        // Leaving here, before the container has grown, drops the entry without a gap in the list.
        if (!rewardLabel || !name) continue;
        rewardLabel->setScale(0.5f);
        name->setScale(toFloat(kNameScale));
        // Without its frame the coin counts as zero wide and high, so the sums below still hold.
        const engine::Size coinSize = coin ? coin->contentSize() : engine::Size{};
        if (coin) coin->setScale(0.5f);

        const engine::Size nameSize = name->contentSize();
        const engine::Size rewardSize = rewardLabel->contentSize();
        // Labels and coin are drawn at half scale, so their heights count half. With H = 320, a
        // name 60 high, a reward 40 and a coin 30, the row is 30 + 3.2 + 20 + 12.8 = 66 points:
        // margins of 6.4 at the top and bottom and 3.2 between the two lines.
        const double rowHeight = nameSize.height * 0.5 + 0.01 * H +
                                 std::max(coinSize.height * 0.5, rewardSize.height * 0.5) + 0.04 * H;
        // The black is a placeholder; the stripes are set once the list is complete.
        engine::ColorLayer* row = engine::ColorLayer::create({0, 0, 0, 255}, toFloat(listWidth), toFloat(rowHeight));

        const double nameX = (listWidth - kMarkStrip) * 0.5;
        const double nameY = rowHeight - nameSize.height * 0.25 - 0.02 * H;
        name->setPosition(toFloat(nameX), toFloat(nameY));
        // Shifts the number left by half the drawn coin plus the gap, so that number and coin
        // together are centred under the name. A coin 40 wide is drawn 20 wide, and the shift is
        // (20 + 2) / 2 = 11 points.
        const double rewardX = nameX - (coinSize.width * 0.5 + 2.0) * 0.5;
        const double rewardY = nameY - nameSize.height * 0.25 - rewardSize.height * 0.25 - 0.01 * H;
        rewardLabel->setPosition(toFloat(rewardX), toFloat(rewardY));
        if (coin)
            coin->setPosition(toFloat(rewardX + coinSize.width * 0.25 + rewardSize.width * 0.25 + 2.0),
                              toFloat(rewardY));

        const double separatorX = listWidth - kMarkStrip;
        engine::ColorLayer* separator = engine::ColorLayer::create(kBand, 2.f, toFloat(rowHeight));
        separator->setPosition(toFloat(separatorX), 0.f);

        row->addChild(name);
        row->addChild(rewardLabel);
        if (coin) row->addChild(coin);
        row->addChild(separator);
        if (completed) {
            if (engine::Label* mark = engine::Label::create(kCompletedMark, kFont, 64.f,
                                                            engine::TextAlignment::Center)) {
                mark->setScale(0.8f);
                mark->setPosition(toFloat(separatorX + 1.0 + kMarkStrip * 0.5), toFloat(rowHeight * 0.5));
                row->addChild(mark);
            }
        }

        engine::ColorLayer* container = containers[static_cast<size_t>(category - 1)];
        // Each row sits on top of the height reached so far. Rows of 66 and then 80 points land at
        // y = 0 and y = 66, and the container ends 146 high.
        const double containerHeight = container->contentSize().height + rowHeight;
        container->setContentSize({toFloat(listWidth), toFloat(containerHeight)});
        row->setPosition(ScreenPoints::tl.x, toFloat(containerHeight - rowHeight));
        container->addChild(row);
        // Built bottom-up, so the rows go in front to read top first.
        auto& rows = rows_[static_cast<size_t>(category - 1)];
        rows.insert(rows.begin(), row);
    }

    const float viewHeight = listViewHeight();
    for (int i = 0; i < kCategoryCount; ++i) {
        auto& rows = rows_[static_cast<size_t>(i)];
        // Striped only now, since the count starts from the top row, which is built last. The top
        // row is dark in each list.
        for (size_t r = 0; r < rows.size(); ++r) rows[r]->setColor(r % 2 == 0 ? kDarkRow : kLightRow);

        engine::ColorLayer* container = containers[static_cast<size_t>(i)];
        engine::ScrollView* list = engine::ScrollView::create({toFloat(listWidth), viewHeight}, container);
        list->setDirection(engine::ScrollDirection::Vertical);
        list->setBounceable(true);
        list->setPosition(ScreenPoints::bl);
        list->setVisible(false);
        // Lines the container's top edge up with the view's. A 700-point container in a 280-point
        // view gets -420, and a 200-point one gets +80, so a short list also hangs from the top.
        list->setContentOffset({0.f, viewHeight - container->contentSize().height}, false);
        addChild(list, 2);
        lists_[static_cast<size_t>(i)] = list;
    }
    lists_[0]->setVisible(true);
}

// Changes the title and the list but not the tabs; selectTab is what moves the highlight. The
// offset is set again on every call, so a list that was scrolled before reopens at its top.
void AchiScene::switchCategory(int category) {
    if (!isCategory(category)) return;
    for (engine::ScrollView* list : lists_) list->setVisible(false);
    title_->setString(langManager_->getPhrase(kCategories[category - 1].titleKey));
    fitTitle(title_, titleRoom());
    engine::ScrollView* list = lists_[static_cast<size_t>(category - 1)];
    list->setVisible(true);
    list->setContentOffset({0.f, listViewHeight() - list->container()->contentSize().height}, false);
}

// Needs a category from 1 to 6, as the six callbacks pass, because tabs_ is indexed before
// switchCategory checks the range. The old tab is enabled again before the new one is disabled,
// which leaves exactly one tab disabled.
void AchiScene::selectTab(int category) {
    gameManager_->playClick();
    if (selectedTab_) selectedTab_->setEnabled(true);
    selectedTab_ = tabs_[static_cast<size_t>(category - 1)];
    selectedTab_->setEnabled(false);
    switchCategory(category);
}

void AchiScene::travelCallback(engine::MenuItem*) { selectTab(1); }
void AchiScene::flyerCallback(engine::MenuItem*) { selectTab(2); }
void AchiScene::mechCallback(engine::MenuItem*) { selectTab(3); }
void AchiScene::collectorCallback(engine::MenuItem*) { selectTab(4); }
void AchiScene::millionaireCallback(engine::MenuItem*) { selectTab(5); }
void AchiScene::fanaticCallback(engine::MenuItem*) { selectTab(6); }

engine::MenuItem* AchiScene::getTab(int category) const {
    return isCategory(category) ? tabs_[static_cast<size_t>(category - 1)] : nullptr;
}

engine::ScrollView* AchiScene::getList(int category) const {
    return isCategory(category) ? lists_[static_cast<size_t>(category - 1)] : nullptr;
}

// The shared empty vector gives a number outside 1 to 6 something to refer to that outlives the
// call.
const std::vector<engine::ColorLayer*>& AchiScene::getRows(int category) const {
    static const std::vector<engine::ColorLayer*> none;
    return isCategory(category) ? rows_[static_cast<size_t>(category - 1)] : none;
}
