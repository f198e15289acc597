#pragma once
// The heads-up display over a running level: coins owned, stars of the landscape, the clock, distance,
// multiplier, the current jump's bonus with a word of praise, announcements, the pause button and the
// vignette. It owns the pause overlay and the end-of-run overlay and hands the finished run to the latter.
// It keeps no game state beyond the two starting totals: the level calls the update operations.

#include <cstdint>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Sprite;
class SpriteBatch;
}  // namespace engine
class EndGameLayer;
class GameManager;
class LangManager;
class PauseLayer;

class UiLayer : public engine::Layer {
public:
    static UiLayer* create();
    bool init() override;

    // Called when the level enters.
    void initCoinsAtStart();
    void initStarsAtStart();
    void showInfo();

    void updateCoinLabel(long runCoins);
    void updateStarLabel(int runStars);
    void updateTimeLabel(int seconds);
    void showBonusTimeLabel(int seconds);
    void showRemindClock();
    void updateDistLabel(long metres);
    void updateMultiplierLabel(int multiplier);
    void updateAirTimeLabel(long bonus);
    // True when the vehicle has just left the ground, false when it has landed.
    void setAirTimeLabelVisibility(bool visible);

    // The pause button's handler; the level also calls it (sender null) for the back key and background.
    void pauseCallback(engine::Ref* sender);
    void hidePause();
    bool isGamePaused() const;
    void enableMenuItems();

    void hideUI();
    void showEndGame(long distance, unsigned long coins, int stars, int achievements, bool recordBeaten, bool timeUp,
                     unsigned long mapLength);

    // Formatting shared with tests: "m:ss" with minutes wrapping at 60.
    static std::string formatTime(int seconds);
    // "good", "great", "super" or "awesome".
    static const char* praiseKey(long bonus);

    // --- read-only views for the level's tests and the desktop host
    EndGameLayer* getEndGameLayer() const { return endGameLayer_; }
    PauseLayer* getPauseLayer() const { return pauseLayer_; }
    engine::MenuItem* getPauseItem() const { return pauseItem_; }
    engine::Label* getCoinLabel() const { return coinLabel_.get(); }
    engine::Label* getStarLabel() const { return starLabel_.get(); }
    engine::Label* getTimeLabel() const { return timeLabel_.get(); }
    engine::Label* getBonusTimeLabel() const { return bonusTimeLabel_.get(); }
    engine::Label* getDistLabel() const { return distLabel_.get(); }
    engine::Label* getMultiplierLabel() const { return multiplierLabel_.get(); }
    engine::Label* getCentreLabel() const { return centreLabel_.get(); }
    engine::Label* getAirBonusLabel() const { return airBonusLabel_.get(); }
    engine::Label* getAirPraiseLabel() const { return airPraiseLabel_.get(); }
    engine::Sprite* getCoinIcon() const { return coinIcon_.get(); }
    engine::Sprite* getStarIcon() const { return starIcon_.get(); }
    engine::Sprite* getClockIcon() const { return clockIcon_.get(); }
    engine::Sprite* getBigClock() const { return bigClock_.get(); }
    engine::Sprite* getMultiplierIcon() const { return multiplierIcon_.get(); }
    engine::SpriteBatch* getHudBatch() const { return hudBatch_; }

protected:
    friend struct engine::Creation;
    UiLayer() = default;
    ~UiLayer() override;  // defined where Label and Sprite are complete, for the RefPtrs

private:
    engine::Label* makeLabel(const std::string& text, float scale);
    void placeRightOf(engine::Label* label, engine::Sprite* icon);
    void placeBonusTimeLabel();
    void placeDistLabel();
    void placeMultiplierLabel();
    void placeAirLabels();

    EndGameLayer* endGameLayer_ = nullptr;
    engine::SpriteBatch* hudBatch_ = nullptr;
    long startCoins_ = 0;
    int startStars_ = 0;
    // The icons and labels are held by the HUD as well as by their parents, so that the level's updates
    // after hideUI() reach live (detached) nodes instead of freed ones.
    engine::RefPtr<engine::Sprite> coinIcon_;
    engine::RefPtr<engine::Sprite> starIcon_;
    engine::RefPtr<engine::Sprite> clockIcon_;
    engine::RefPtr<engine::Sprite> bigClock_;
    engine::RefPtr<engine::Sprite> multiplierIcon_;
    engine::RefPtr<engine::Label> coinLabel_;
    engine::RefPtr<engine::Label> starLabel_;
    engine::RefPtr<engine::Label> timeLabel_;
    engine::RefPtr<engine::Label> bonusTimeLabel_;
    engine::RefPtr<engine::Label> distLabel_;
    engine::RefPtr<engine::Label> airBonusLabel_;
    engine::RefPtr<engine::Label> airPraiseLabel_;
    engine::RefPtr<engine::Label> multiplierLabel_;
    engine::RefPtr<engine::Label> centreLabel_;
    engine::MenuItem* pauseItem_ = nullptr;
    engine::Menu* pauseMenu_ = nullptr;
    PauseLayer* pauseLayer_ = nullptr;
    GameManager* gameManager_ = nullptr;
    LangManager* langManager_ = nullptr;
};
