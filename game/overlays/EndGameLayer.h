#pragma once
// The end-of-run summary: slides up from below the screen, names why the run ended, reveals the
// distance, coins, stars and achievements one line after another, submits the distance to the
// leaderboard, offers the leaderboard and sharing, and returns to the menu on a tap or the back key.
// It writes nothing to the progress store: the level credits the run when its scene leaves.

#include <string>
#include <vector>

#include "engine/core/ColorLayer.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class ParticleBatch;
class Sprite;
}  // namespace engine
class GameManager;
class LangManager;

class EndGameLayer : public engine::ColorLayer {
public:
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kInputDelaySeconds = 2.5f;
    // Frames at least this much wider than high get the two fire effects.
    static constexpr float kFireMinRatio = 1.5f;

    static EndGameLayer* create();
    bool init() override;

    void show(long distance, unsigned long coins, int stars, int achievements, bool recordBeaten, bool timeUp,
              unsigned long mapLength);

    void enableTouch();
    void submitScore();
    void rankCallback(engine::Ref* sender);
    void shareCallback(engine::Ref* sender);
    void shareSelector();
    void loginShareSelector();
    void goToMenu();
    void playSplash();

    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    // The headline's phrase key: "crash", "timeup" or "map_end".
    static const char* headlineKey(long distance, bool timeUp, unsigned long mapLength);
    // The active level id, "!", the distance.
    std::string scoreText() const;
    // Empty when the active level id names no landscape.
    std::string shareText() const;

    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getDistanceLine() const { return distanceLine_; }
    engine::Label* getCoinsLine() const { return coinsLine_; }
    engine::Label* getStarsLine() const { return starsLine_; }
    engine::Label* getAchievementsLine() const { return achievementsLine_; }
    engine::Label* getTapLabel() const { return tapLabel_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }
    engine::MenuItem* getRankingsItem() const { return rankingsItem_; }
    engine::MenuItem* getShareItem() const { return shareItem_; }
    engine::ParticleBatch* getFireBatch() const { return fireBatch_; }

protected:
    friend struct engine::Creation;
    EndGameLayer() = default;

private:
    void placeSummaryLine(engine::Label* line, engine::Label* above, double gapFraction);
    void placeTitle();
    void placeTapLabel();

    GameManager* gameManager_ = nullptr;
    LangManager* langManager_ = nullptr;
    engine::ParticleBatch* fireBatch_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* distanceLine_ = nullptr;
    engine::Label* coinsLine_ = nullptr;
    engine::Label* starsLine_ = nullptr;
    engine::Label* achievementsLine_ = nullptr;
    engine::Label* tapLabel_ = nullptr;
    engine::Menu* buttonMenu_ = nullptr;
    engine::MenuItem* rankingsItem_ = nullptr;
    engine::MenuItem* shareItem_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    engine::Label* rankingsLabel_ = nullptr;
    long distance_ = 0;
};
