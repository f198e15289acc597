#pragma once
// The player's progress and settings, the game's sounds and the run-time flags that pass between the
// application shell, the platform bridge and the scenes. Every getter reads the key/value store and every
// setter writes it at once; only the sound setting is cached. Engine thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "engine/io/PropertyList.h"

class GameManager {
public:
    static GameManager* getSharedGameManager();
    static void freeGameManager();

    virtual ~GameManager();

    // Clears the run-time flags (background, paused, logged in, sync finished, sound) and both new-coins values.
    void reset();

    // Run-time flags, not persisted.
    void setWasInBG(bool value) { wasInBackground_ = value; }
    bool getWasInBG() const { return wasInBackground_; }
    void setIsPaused(bool value) { isPaused_ = value; }
    bool getIsPaused() const { return isPaused_; }
    void setLoggedIn(bool value) { loggedIn_ = value; }
    bool getIsLoggedIn() const { return loggedIn_; }
    void setSyncFinished(bool value) { syncFinished_ = value; }
    bool getSyncFinished() const { return syncFinished_; }
    void setNewCoins(uint32_t n) { newCoins_ = n; }
    uint32_t getNewCoins() const { return newCoins_; }
    void setNewTJCoins(uint32_t n) { newOfferCoins_ = n; }
    uint32_t getNewTJCoins() const { return newOfferCoins_; }
    void setActiveVehicleID(int id) { activeVehicleId_ = id; }
    int getActiveVehicleID() const { return activeVehicleId_; }
    void setActiveLevelID(int id) { activeLevelId_ = id; }
    int getActiveLevelID() const { return activeLevelId_; }

    // Sound.
    bool isSoundEnabledPrefs();
    bool isSoundEnabled() const { return soundEnabled_; }
    void setSound(bool on);
    void playAchievement();
    void playCashIn();
    void playClick();
    void playClockPick();
    void playCoinPick();
    void playStarPick();
    void playExplosion();
    void playSplash();
    void playMenuMusic();
    void playGameMusic();
    void stopMusic();

    // Coins. Spending passes the two's complement of the price.
    uint32_t getCoins() const;
    // A grant that would pass 2^32 - 1 stops there.
    void addCoins(uint32_t amount);
    // A grant from outside a run (the application layer's offers, the like reward): the coins and the
    // lifetime total they count towards commit together. The lifetime-coins achievements it reaches are
    // completed by the menu.
    void grantCoins(uint32_t amount);

    // Upgrades: 0 to 15 per vehicle and line; a stored value outside reads as the nearer end.
    int getEngineLevel(int vehicle) const;
    int getSuspLevel(int vehicle) const;
    int getTiresLevel(int vehicle) const;
    int getAWDLevel(int vehicle) const;
    // Store level + 1; the caller passes the level it has just read.
    void upgradeEngineLevel(int vehicle, int level);
    void upgradeSuspLevel(int vehicle, int level);
    void upgradeTiresLevel(int vehicle, int level);
    void upgradeAWDLevel(int vehicle, int level);

    // Records, for the active level.
    int getRecord(int level) const;
    void setRecord(int distance);
    int getRecordVehicleID(int level) const;

    // Unlocks: vehicle 0 and level 0 are always unlocked.
    bool isVehicleUnlocked(int vehicle) const;
    bool isLevelUnlocked(int level) const;
    void setVehicleUnlocked(int vehicle);
    void setLevelUnlocked(int level);

    // Stars: 100 per landscape, each "0" or "1".
    static constexpr int kStarsPerLevel = 100;
    void addStarsToActiveLevel(const std::vector<int>& indices);
    std::string getStarsOnActiveLevel() const;
    int getNumberOfCollectedStarsOnActiveLevel() const;
    int getNumberOfCollectedStars(int level) const;

    // The like-offer reward has been received.
    void setFBLike();
    bool getFBLike() const;

    // Lifetime statistics: each update stores the total it is given.
    uint32_t a_getOverallCoins() const;
    void a_updateOverallCoins(uint32_t total);
    uint32_t a_getOverallDistance() const;
    void a_updateOverallDistance(uint32_t total);
    uint64_t a_getOverallPlayTime() const;
    void a_updateOverallPlayTime(uint64_t total);
    uint32_t a_getOverallFlyTime() const;
    void a_updateOverallFlyTime(uint32_t total);
    int a_getOverallUpgrades() const;
    void a_updateOverallUpgrades();

    // Achievement catalogue and completion state.
    int getAchievementCategory(const std::string& key) const;
    uint32_t getAchievementCoins(const std::string& key) const;
    bool getAchievementStatus(const std::string& key) const;
    void completeAchievement(const std::string& key);
    std::map<std::string, bool> getAllAchievementsStatus() const;
    std::vector<std::string> getAllAchievementKeysInOrder() const;

    // One logical change of progress (a purchase with its price, an achievement with its reward, a
    // credited run): the sets made while the returned scope lives are kept whole by its commit(), and
    // none of them when it ends without one, as when the process is killed half-way. Steps nest.
    using Step = engine::KeyValueStore::Transaction;
    Step beginStep() { return Step(engine::KeyValueStore::shared()); }

    // Requests to the application layer.
    void saveToCloud();
    void login();
    void logout();
    void raterCount();

private:
    GameManager();
    void playEffect(const char* file);
    std::string readStars(int level) const;

    engine::PropertyList achievementCatalogue_;
    int activeVehicleId_ = 0;
    int activeLevelId_ = 0;
    bool wasInBackground_ = false;
    bool isPaused_ = false;
    bool loggedIn_ = false;
    bool syncFinished_ = false;
    bool soundEnabled_ = false;
    uint32_t newCoins_ = 0;
    uint32_t newOfferCoins_ = 0;

    static GameManager* shared_;
};
