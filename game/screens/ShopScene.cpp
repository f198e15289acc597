/*
 * Builds the shop screen and passes a tapped offer on to the platform. init() fills four parallel
 * lists, one entry per offer, lays out the title, header, back button and coin balance, and ends
 * with initButtons(), which turns the lists into rows of a scrolling column. That order matters,
 * because initButtons() reads both the lists and headerHeight_. A row's button runs the handler
 * stored at its offer's index; the handler plays a click, asks PlatformServices for the offer and
 * goes to the menu only if the answer is true.
 */
#include "game/screens/ShopScene.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "game/app/PlatformServices.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"

using screen_layout::fitTitle;
using screen_layout::kFont;
using screen_layout::toFloat;

namespace {

constexpr engine::Color4B kBackground{36, 36, 36, 255};
constexpr engine::Color4B kBand{50, 50, 50, 255};
constexpr engine::Color3B kDarkRow{18, 18, 18};
// The same grey as kBackground, so light rows blend into the screen and dark ones stand out.
constexpr engine::Color3B kLightRow{36, 36, 36};
constexpr double kButtonWidth = 80.0;
constexpr double kButtonHeight = 37.0;
// Only the text of the row's amount; no coins are credited from it here.
constexpr const char* kLikeReward = "2000";

}  // namespace

engine::Scene* ShopScene::scene() { return engine::Scene::createWith(ShopScene::create()); }

ShopScene* ShopScene::create() { return engine::create<ShopScene>(); }

bool ShopScene::init() {
    if (!initWithColor(kBackground)) return false;
    gameManager_ = GameManager::getSharedGameManager();
    langManager_ = LangManager::getSharedLangManager();

    // One index reads all four lists, so they must grow together. Once getFBLike() is true the
    // like offer is left out and the free coins move up to index 0.
    if (!gameManager_->getFBLike()) {
        offerAmounts_.emplace_back(kLikeReward);
        offerCaptions_.emplace_back(langManager_->getPhrase("like_us_fb"));
        offerHandlers_.push_back(&ShopScene::coinFBCallback);
        offerIsLike_.push_back(true);
    }
    offerAmounts_.emplace_back(langManager_->getPhrase("free_coins"));
    offerCaptions_.emplace_back("Code");
    offerHandlers_.push_back(&ShopScene::coinFreeCallback);
    offerIsLike_.push_back(false);

    const double W = ScreenPoints::width;
    const double H = ScreenPoints::height;

    engine::Label* title = engine::Label::create(langManager_->getPhrase("shop"), kFont, 0.f,
                                                 engine::TextAlignment::Center);
    if (!title) return false;
    // The back button on the left and the balance on the right leave the middle half.
    fitTitle(title, W * 0.5);
    const double titleHeight = title->contentSize().height * title->scale();
    title->setPosition(ScreenPoints::center.x, toFloat(ScreenPoints::tm.y - titleHeight * 0.5 - 0.02 * H));
    addChild(title, 3);

    // Leaves 2% of the height above and below the title: with a title 40 high and H at 320 the
    // header is 52.8, and the title's centre lies 26.4 below the top.
    headerHeight_ = toFloat(titleHeight + 0.04 * H);
    engine::ColorLayer* header = engine::ColorLayer::create(kBand, toFloat(W), headerHeight_);
    header->setPosition(ScreenPoints::tl.x, toFloat(ScreenPoints::tl.y - titleHeight - 0.04 * H));
    addChild(header, 0);

    engine::MenuItem* back = engine::MenuItemSprite::createWithSpriteFrameNames(
        "menu_back_up.png", "menu_back_down.png", {}, [this](engine::MenuItem* item) { backCallback(item); });
    if (back)
        back->setPosition(toFloat(ScreenPoints::tl.x + back->contentSize().width * 0.5 + 0.01 * W),
                          title->position().y);
    // Without its pictures the back button is missing, but an empty menu still takes its place, so
    // backMenu_ can be positioned and added as usual.
    backMenu_ = back ? engine::Menu::create({back}) : engine::Menu::create();
    backMenu_->setPosition(0.f, 0.f);
    addChild(backMenu_, 1);

    constexpr double kIconScale = 0.7;
    constexpr double kBalanceScale = 0.55;
    // The right edge for the balance text: the screen margin, or a point left of the coin icon
    // when there is one. The label is placed by its centre, hence the half width taken off below.
    double balanceRight = ScreenPoints::tr.x - 0.01 * W;
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("ostrel_coin.png")) {
        icon->setScale(toFloat(kIconScale));
        const double halfIcon = icon->contentSize().width * kIconScale * 0.5;
        icon->setPosition(toFloat(ScreenPoints::tr.x - halfIcon - 0.01 * W), title->position().y);
        addChild(icon, 1);
        balanceRight = icon->position().x - halfIcon - 0.01 * W;
    }
    balanceLabel_ = engine::Label::create(std::to_string(gameManager_->getCoins()), kFont, 128.f,
                                          engine::TextAlignment::Center);
    if (balanceLabel_) {
        balanceLabel_->setScale(toFloat(kBalanceScale));
        balanceLabel_->setPosition(toFloat(balanceRight - balanceLabel_->contentSize().width * kBalanceScale * 0.5),
                                   title->position().y);
        addChild(balanceLabel_, 1);
    }

    initButtons();
    return true;
}

void ShopScene::initButtons() {
    const double W = ScreenPoints::width;
    const double H = ScreenPoints::height;
    constexpr double kCoinScale = 0.8;
    constexpr double kAmountScale = 0.6;
    constexpr double kCaptionScale = 0.5;

    engine::Layer* column = engine::Layer::create();
    column->setContentSize({toFloat(W), 0.f});
    // Runs from the last offer to the first because the column grows upwards: each band is placed
    // at the height reached so far, so offer 0 ends on top. Inserting at the front keeps rows_ and
    // offerButtons_ top first, and a button that could not be made still enters as null to keep
    // their indices equal.
    for (size_t i = offerAmounts_.size(); i-- > 0;) {
        const bool isLike = offerIsLike_[i];
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("ostrel_coin.png");
        const engine::Size coinSize = coin ? coin->contentSize() : engine::Size{};
        // Unwrapped, so that its width is the text's and the amount label gets the rest of the row.
        engine::Label* caption = engine::Label::create(offerCaptions_[i], kFont, 0.f, engine::TextAlignment::Center);
        const double captionWidth = caption ? caption->contentSize().width * kCaptionScale : 0.0;
        // What the coin, caption, button and margins leave: with W 480, a 40 wide coin, a 50 wide
        // caption and the 80 wide button it is 271.6. The floor of 1 matters because a width of 0
        // means unwrapped text.
        const double amountLineWidth = std::max(
            1.0, W - coinSize.width * kCoinScale - captionWidth - kButtonWidth - 0.08 * W);
        engine::Label* amount = engine::Label::create(offerAmounts_[i], kFont, toFloat(amountLineWidth),
                                                      engine::TextAlignment::Center);
        const engine::Size amountSize = amount ? amount->contentSize() : engine::Size{};

        const double bandHeight = std::max(coinSize.height * kCoinScale, amountSize.height * kAmountScale) + 0.08 * H;
        engine::ColorLayer* band = engine::ColorLayer::create({0, 0, 0, 255}, toFloat(W), toFloat(bandHeight));
        const double midY = bandHeight * 0.5;

        const double coinRight = ScreenPoints::tl.x + coinSize.width * kCoinScale + 0.01 * W;
        if (coin) {
            coin->setScale(toFloat(kCoinScale));
            coin->setPosition(toFloat(ScreenPoints::tl.x + coinSize.width * kCoinScale * 0.5 + 0.01 * W),
                              toFloat(midY));
            band->addChild(coin, 1);
        }
        if (amount) {
            amount->setScale(toFloat(kAmountScale));
            amount->setPosition(toFloat(coinRight + 0.01 * W + amountSize.width * kAmountScale * 0.5), toFloat(midY));
            band->addChild(amount, 1);
        }

        // Copied into the lambda by value, as this local is gone by the time the button is tapped.
        const Handler handler = offerHandlers_[i];
        auto* button = engine::MenuItemSprite::createWithSpriteFrameNames(
            "menu_offer_up.png", "menu_offer_down.png", {},
            [this, handler](engine::MenuItem* item) { (this->*handler)(item); });
        const double buttonX = ScreenPoints::rm.x - kButtonWidth * 0.5 - 0.01 * W;
        if (button) {
            // Each axis is scaled by itself so that a picture of any size fills 80 by 37; one 160
            // wide gets 0.5.
            button->setScaleX(toFloat(kButtonWidth / button->contentSize().width));
            button->setScaleY(toFloat(kButtonHeight / button->contentSize().height));
            button->setPosition(toFloat(buttonX), toFloat(midY));
            engine::Menu* menu = engine::Menu::create({button});
            menu->setPosition(0.f, 0.f);
            band->addChild(menu, 1);
        }
        if (caption) {
            caption->setScale(toFloat(kCaptionScale));
            if (isLike) {
                caption->setPosition(toFloat(buttonX - kButtonWidth * 0.5 - 0.01 * W - captionWidth * 0.5),
                                     toFloat(midY));
                if (engine::Sprite* like = engine::Sprite::createWithSpriteFrameName("fb.png")) {
                    // inside the button, with a margin
                    const double fit = kButtonHeight * 0.8 / std::max(1.0, double(like->contentSize().height));
                    // Shrinks a tall picture but never enlarges a small one: a height of 74 gives
                    // 29.6 / 74 = 0.4, a height of 20 stays at 1.
                    like->setScale(toFloat(std::min(1.0, fit)));
                    like->setPosition(toFloat(buttonX), toFloat(midY));
                    band->addChild(like, 2);
                }
            } else {
                caption->setPosition(toFloat(buttonX), toFloat(midY));
            }
            band->addChild(caption, 2);
        }

        band->setPosition(0.f, column->contentSize().height);
        column->setContentSize({toFloat(W), toFloat(column->contentSize().height + bandHeight)});
        column->addChild(band);
        rows_.insert(rows_.begin(), band);
        offerButtons_.insert(offerButtons_.begin(), button);
    }
    // Coloured only now, since the loop above works from the bottom and the shading counts from
    // the top, where row 0 is dark.
    for (size_t r = 0; r < rows_.size(); ++r) rows_[r]->setColor(r % 2 == 0 ? kDarkRow : kLightRow);

    const float viewHeight = toFloat(H - headerHeight_);
    scrollView_ = engine::ScrollView::create({toFloat(W), viewHeight}, column);
    scrollView_->setDirection(engine::ScrollDirection::Vertical);
    scrollView_->setPosition(ScreenPoints::bl);
    // Lines up the column's top with the view's top, whichever is taller: a view of 280 gives 80
    // for a column of 200 and -120 for one of 400.
    scrollView_->setContentOffset({0.f, viewHeight - column->contentSize().height}, false);
    addChild(scrollView_, 2);
}

// The click sounds whatever the outcome; if freeCoins() returns false, the shop stays open.
void ShopScene::coinFreeCallback(engine::MenuItem*) {
    gameManager_->playClick();
    if (PlatformServices::freeCoins()) goToMenu();
}

void ShopScene::coinFBCallback(engine::MenuItem*) {
    gameManager_->playClick();
    if (PlatformServices::facebookCoins()) goToMenu();
}
