/*
 * Shows the results of a finished run over a dimmed screen and leads back to the menu. init()
 * builds everything hidden, transparent or at scale zero, with the buttons disabled. show() then
 * fills in the texts, slides the layer in, pulses the summary lines one after another and submits
 * the score. Input opens only after a delay, in enableTouch(); from then on a tap or the back key
 * ends in goToMenu(), while the buttons lead to the rankings or to sharing. The distance kept by
 * show() feeds both the score and the shared text.
 */
#include "game/overlays/EndGameLayer.h"

#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/app/PlatformServices.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/overlays/PopUp.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"

using screen_layout::fractionOfHeight;
using screen_layout::fractionOfWidth;
using screen_layout::halfHeight;
using screen_layout::halfWidth;
using screen_layout::kFont;

namespace {

constexpr float kSummaryLineWidth = 600.f;
// The size a summary line settles at after its pulse; the layout uses it too, while the lines are
// still at scale 0.
constexpr float kLineScale = 0.65f;
constexpr float kLinePulseScale = 0.85f;
constexpr float kSmallScale = 0.5f;
constexpr int kFireParticles = 100;
// Room for both fires at their full 100 particles each.
constexpr int kFireBatchCapacity = 200;
constexpr float kLeaveFadeSeconds = 1.f;

// Null when the catalogue has no such level; shareText() then gives an empty text and nothing is
// shared.
const char* landscapePhraseKey(int levelId) {
    const LandscapeKind* landscape = landscape_catalogue::find(levelId);
    return landscape ? landscape->namePhrase : nullptr;
}

}  // namespace

EndGameLayer* EndGameLayer::create() { return engine::create<EndGameLayer>(); }

bool EndGameLayer::init() {
    const engine::Size window = engine::Director::getInstance().winSize();
    if (!initWithColor({0, 0, 0, 130}, window.width, window.height)) return false;
    gameManager_ = GameManager::getSharedGameManager();
    langManager_ = LangManager::getSharedLangManager();
    // With the anchor in the middle, the position means the layer's centre, so show() can slide it
    // straight to the screen's centre.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    // Waits just below the screen.
    setPosition(ScreenPoints::bm.x, ScreenPoints::bm.y - contentSize().height / 2.f);
    setVisible(false);

    fireBatch_ = engine::ParticleBatch::create("particles/explosion_particles.png", kFireBatchCapacity);
    if (!fireBatch_) return false;
    addChild(fireBatch_, 2);

    // Adds the label to the layer as well as returning it. A failed label comes back null and is
    // caught by the one check after all seven.
    auto label = [this](float lineWidth, float scale) {
        engine::Label* l = engine::Label::create("", kFont, lineWidth, engine::TextAlignment::Center);
        if (l) {
            l->setScale(scale);
            addChild(l, 1);
        }
        return l;
    };
    titleLabel_ = label(kSummaryLineWidth, 1.f);
    // Scale 0 keeps the summary lines unseen until their pulse in show().
    distanceLine_ = label(kSummaryLineWidth, 0.f);
    coinsLine_ = label(kSummaryLineWidth, 0.f);
    starsLine_ = label(kSummaryLineWidth, 0.f);
    achievementsLine_ = label(kSummaryLineWidth, 0.f);
    tapLabel_ = label(contentSize().width, kSmallScale);
    rankingsLabel_ = label(contentSize().width, kSmallScale);
    if (!titleLabel_ || !distanceLine_ || !coinsLine_ || !starsLine_ || !achievementsLine_ || !tapLabel_ ||
        !rankingsLabel_)
        return false;
    // The texts are still empty, so these places are provisional: show() repeats them once the
    // strings, and with them the heights, are known.
    placeTitle();
    placeSummaryLine(distanceLine_, titleLabel_, 0.06);
    placeSummaryLine(coinsLine_, distanceLine_, 0.01);
    placeSummaryLine(starsLine_, coinsLine_, 0.01);
    placeSummaryLine(achievementsLine_, starsLine_, 0.01);
    tapLabel_->setOpacity(0);
    placeTapLabel();

    rankingsItem_ = engine::MenuItemSprite::createWithSpriteFrameNames(
        "menu_score_up.png", "menu_score_down.png", {}, [this](engine::MenuItem* item) { rankCallback(item); });
    shareItem_ = engine::MenuItemSprite::createWithSpriteFrameNames(
        "share_btn.png", {}, {}, [this](engine::MenuItem* item) { shareCallback(item); });
    arrow_ = engine::Sprite::createWithSpriteFrameName("menu_arrow.png");
    if (!rankingsItem_ || !shareItem_ || !arrow_) return false;
    rankingsItem_->setPosition(ScreenPoints::rm.x - halfWidth(rankingsItem_) - fractionOfWidth(0.01),
                               ScreenPoints::rm.y - fractionOfHeight(0.3));
    const float buttonY = rankingsItem_->position().y;
    shareItem_->setPosition(ScreenPoints::lm.x + halfWidth(shareItem_) + fractionOfWidth(0.01), buttonY);
    buttonMenu_ = engine::Menu::create({rankingsItem_, shareItem_});
    buttonMenu_->setPosition(0.f, 0.f);
    buttonMenu_->setOpacity(0);
    // Transparent buttons could still be pressed, so the menu is also disabled until
    // enableTouch().
    buttonMenu_->setEnabled(false);
    addChild(buttonMenu_, 1);

    arrow_->setFlipX(true);
    arrow_->setOpacity(0);
    arrow_->setPosition(
        rankingsItem_->position().x - halfWidth(rankingsItem_) - halfWidth(arrow_) - fractionOfWidth(0.01), buttonY);
    addChild(arrow_, 1);

    rankingsLabel_->setString(langManager_->getPhrase("rankings"));
    rankingsLabel_->setOpacity(0);
    // This row is built from right to left: button, arrow, label. The string must be set first,
    // because its width decides where the centre goes.
    rankingsLabel_->setPosition(arrow_->position().x - halfWidth(arrow_) -
                                    rankingsLabel_->contentSize().width / 2.f * kSmallScale - fractionOfWidth(0.01),
                                buttonY);
    return true;
}

void EndGameLayer::placeTitle() {
    titleLabel_->setPosition(ScreenPoints::tm.x, ScreenPoints::tm.y - halfHeight(titleLabel_) - fractionOfHeight(0.01));
}

// The line above must already be in place, so callers go from top to bottom. The line's own half
// height is multiplied by its resting scale, since its real scale is 0 until the pulse. With the
// line above at 600 and both half heights 20, the new line stands at 600 - 20 - 13 = 567, less the
// gap.
void EndGameLayer::placeSummaryLine(engine::Label* line, engine::Label* above, double gapFraction) {
    line->setPosition(ScreenPoints::tm.x, above->position().y - halfHeight(above) - halfHeight(line) * kLineScale -
                                              fractionOfHeight(gapFraction));
}

void EndGameLayer::placeTapLabel() {
    tapLabel_->setPosition(ScreenPoints::tm.x,
                           ScreenPoints::bm.y + halfHeight(tapLabel_) * kSmallScale + fractionOfHeight(0.01));
}

// A run that ended before its time was up is a crash, whatever the distance. Otherwise the map's
// length decides: on a map of 1000, a distance of 999 gives "timeup" and 1000 gives "map_end". The
// distance must not be negative, as the cast would make it a huge number.
const char* EndGameLayer::headlineKey(long distance, bool timeUp, unsigned long mapLength) {
    if (!timeUp) return "crash";
    return static_cast<unsigned long>(distance) < mapLength ? "timeup" : "map_end";
}

void EndGameLayer::show(long distance, unsigned long coins, int stars, int achievements, bool recordBeaten, bool timeUp,
                        unsigned long mapLength) {
    setVisible(true);
    // Kept for later: submitScore() below and the button callbacks read it after the arguments are
    // gone.
    distance_ = distance;

    const engine::Size frame = engine::Director::getInstance().frameSize();
    // Only screens wide enough for their height get the fires; the height test also keeps the
    // division from dividing by zero.
    if (frame.height > 0.f && frame.width / frame.height >= kFireMinRatio) {
        const engine::Vec2 places[] = {{ScreenPoints::lm.x + 25.f, ScreenPoints::lm.y - fractionOfHeight(0.1)},
                                       {ScreenPoints::rm.x - 25.f, ScreenPoints::rm.y - fractionOfHeight(0.1)}};
        for (engine::Vec2 place : places) {
            engine::ParticleSystem* fire = engine::ParticleSystem::createWithTotalParticles(
                "particles/fire_particles.plist", kFireParticles);
            // A fire that cannot be made is left out, and the results are shown without it.
            if (!fire) continue;
            fire->setPosition(place);
            fireBatch_->addChild(fire, 0);
        }
    }

    titleLabel_->setString(langManager_->getPhrase(headlineKey(distance, timeUp, mapLength)));
    // The title goes first, as the four summary lines hang from it in a chain.
    placeTitle();

    std::string distanceText = std::string(langManager_->getPhrase("distance")) + " " + std::to_string(distance) + "m";
    if (recordBeaten) distanceText += std::string(" - ") + langManager_->getPhrase("record_beaten");
    distanceLine_->setString(distanceText);
    coinsLine_->setString(std::string(langManager_->getPhrase("collected_coins")) + " " + std::to_string(coins));
    starsLine_->setString(std::string(langManager_->getPhrase("collected_stars")) + " " + std::to_string(stars));
    achievementsLine_->setString(std::string(langManager_->getPhrase("completed_achievements")) + " " +
                                 std::to_string(achievements));
    placeSummaryLine(distanceLine_, titleLabel_, 0.06);
    placeSummaryLine(coinsLine_, distanceLine_, 0.01);
    placeSummaryLine(starsLine_, coinsLine_, 0.01);
    placeSummaryLine(achievementsLine_, starsLine_, 0.01);

    // Started on its own, as is the input delay below, so the slide, the pulses and the delay all
    // run side by side and count from this call.
    runAction(engine::MoveTo::create(kSlideSeconds, ScreenPoints::center));
    engine::Label* lines[] = {distanceLine_, coinsLine_, starsLine_, achievementsLine_};
    for (int i = 0; i < 4; ++i) {
        // The lines start at 0.5, 1, 1.5 and 2 seconds. Each one plays its splash, grows from 0 to
        // 0.85 and settles at 0.65, so the last is at rest after 2.3 seconds.
        lines[i]->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f * static_cast<float>(i + 1)),
                                                      engine::CallFunc::create(this, [this] { playSplash(); }),
                                                      engine::ScaleTo::create(0.15f, kLinePulseScale),
                                                      engine::ScaleTo::create(0.15f, kLineScale)}));
    }
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kInputDelaySeconds), engine::CallFunc::create(this, [this] { enableTouch(); })}));
    // Must follow the storing of the distance above, which the score text is made from.
    submitScore();
}

void EndGameLayer::playSplash() { gameManager_->playSplash(); }

// Opens every way out at once: tap, back key and buttons. goToMenu() closes the same three.
void EndGameLayer::enableTouch() {
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    buttonMenu_->setEnabled(true);
    tapLabel_->setString(langManager_->getPhrase("tap_to_continue"));
    // The label was empty until now, so its height, and with it its place above the bottom edge,
    // has to be worked out again.
    placeTapLabel();
    for (engine::Node* node : {static_cast<engine::Node*>(buttonMenu_), static_cast<engine::Node*>(rankingsLabel_),
                               static_cast<engine::Node*>(arrow_)})
        node->runAction(engine::FadeIn::create(1.f));
    // The label starts transparent, so the cycle begins with the fade in; one round takes three
    // seconds.
    tapLabel_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1.5f), engine::FadeOut::create(1.5f)})));
}

// Level id and distance joined by an exclamation mark: level 3 and 1250 metres give "3!1250". Both
// ways of submitting use it, so they send the same score.
std::string EndGameLayer::scoreText() const {
    return std::to_string(gameManager_->getActiveLevelID()) + "!" + std::to_string(distance_);
}

void EndGameLayer::submitScore() { PlatformServices::submitScore(scoreText()); }

void EndGameLayer::rankCallback(engine::Ref*) {
    gameManager_->playClick();
    PlatformServices::submitScoreAndShow(scoreText());
}

void EndGameLayer::shareCallback(engine::Ref*) {
    PopUp* popUp = PopUp::create();
    if (!popUp) return;
    addChild(popUp, 5);
    // Read once, so that the question asked and the action behind the accept button always match.
    const bool loggedIn = gameManager_->getIsLoggedIn();
    engine::CallFunc* accept = loggedIn ? engine::CallFunc::create(this, [this] { shareSelector(); })
                                        : engine::CallFunc::create(this, [this] { loginShareSelector(); });
    popUp->show(langManager_->getPhrase(loggedIn ? "fb_share" : "fb_login_share"), {buttonMenu_}, accept);
}

// Empty when the active level has no landscape phrase, which both share selectors take as nothing
// to send. Otherwise three lines: the distance, the landscape's name and the challenge.
std::string EndGameLayer::shareText() const {
    const char* landscape = landscapePhraseKey(gameManager_->getActiveLevelID());
    if (!landscape) return {};
    return std::string(langManager_->getPhrase("share_score")) + " " + std::to_string(distance_) + "m!\n" +
           langManager_->getPhrase("msg_level") + ": " + langManager_->getPhrase(landscape) + "\n" +
           langManager_->getPhrase("beat_me");
}

void EndGameLayer::shareSelector() {
    const std::string text = shareText();
    if (!text.empty()) PlatformServices::share(text);
}

void EndGameLayer::loginShareSelector() {
    const std::string text = shareText();
    if (!text.empty()) PlatformServices::loginAndShare(text);
}

// Input is closed before the scene is popped, so a second tap during the one-second fade cannot
// pop another scene.
void EndGameLayer::goToMenu() {
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    buttonMenu_->setEnabled(false);
    engine::Director::getInstance().popSceneWithFade(kLeaveFadeSeconds);
    gameManager_->raterCount();
    gameManager_->stopMusic();
    gameManager_->playMenuMusic();
}

void EndGameLayer::touchesBegan(const std::vector<engine::Touch>&) {
    // Ignores taps that arrive before enableTouch() has run or after goToMenu() has started
    // leaving.
    if (!isTouchEnabled()) return;
    gameManager_->playClick();
    goToMenu();
}

void EndGameLayer::keyBackClicked() {
    // The back key has its own flag, but it is opened and closed together with touch.
    if (!isBackKeyEnabled()) return;
    gameManager_->playClick();
    goToMenu();
}
