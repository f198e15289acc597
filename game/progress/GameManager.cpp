/*
 * Keeps the player's progress in the key-value store and plays the game's sounds, behind one
 * shared object. Balances, upgrade levels, records, unlocks, stars and statistics are read from
 * the store at each query and written straight back, so the object itself holds mainly session
 * state such as the sound flag and the active ids, plus the achievement catalogue. Stored numbers
 * pass through helpers that turn missing, malformed or out-of-range entries into usable values.
 * Coins, distances and times are kept as decimal text, upgrade levels and ids as integers.
 */
#include "game/progress/GameManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/audio/AudioEngine.h"
#include "engine/io/KeyValueStore.h"
#include "game/app/PlatformServices.h"

GameManager* GameManager::shared_ = nullptr;

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

// Per-id keys: the decimal id, then the suffix ("3engineLevel", "0record").
std::string idKey(int id, const char* suffix) { return std::to_string(id) + suffix; }

// Numbers kept as decimal text: anything that is not wholly a number of the type's range reads as 0.
template <class T>
T parseDecimal(const std::string& text) {
    // from_chars accepts no leading space or plus sign, and no minus for unsigned types. The end
    // check rejects trailing text, so "12x" gives 0, and "4294967296" read as uint32_t gives 0
    // through the range error.
    T value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

template <class T>
T readNumber(const std::string& key) {
    return parseDecimal<T>(store().getString(key, "0"));
}

template <class T>
void writeNumber(const std::string& key, T value) {
    store().setString(key, std::to_string(value));
}

constexpr int kMaxUpgradeLevel = 15;

// A stored integer comes from outside (a cloud copy, an old version, a damaged file): it is brought into
// the range its readers can do arithmetic with while it is still 64 bits wide, never narrowed first.
int readClampedInt(const std::string& key, int64_t low, int64_t high) {
    // Both bounds must fit an int. A stored 4294967297 would become 1 if narrowed first; here it
    // becomes the upper bound.
    return static_cast<int>(std::clamp<int64_t>(store().getInt(key, 0), low, high));
}

int readLevel(int vehicle, const char* suffix) { return readClampedInt(idKey(vehicle, suffix), 0, kMaxUpgradeLevel); }

constexpr int kLastVehicleId = 7;

constexpr const char* kAchievementsFile = "achievements/achievements.plist";
constexpr const char* kAchievementOrderFile = "achievements/keys.plist";

}  // namespace

GameManager* GameManager::getSharedGameManager() {
    if (!shared_) shared_ = new GameManager();
    return shared_;
}

// Pointers handed out earlier dangle after this. The next getSharedGameManager() builds a new
// object, which loads the catalogue and the sound setting again.
void GameManager::freeGameManager() {
    delete shared_;
    shared_ = nullptr;
}

GameManager::GameManager() : achievementCatalogue_(engine::PropertyList::fromFile(kAchievementsFile)) {
    // Called for its side effect: it loads the stored setting into soundEnabled_, which the play
    // functions test.
    isSoundEnabledPrefs();
}

GameManager::~GameManager() = default;

// Clears session state in memory and leaves the store alone. Effects and music do not start
// afterwards until isSoundEnabledPrefs() or setSound() raises the flag again, even if the stored
// setting is on.
void GameManager::reset() {
    wasInBackground_ = false;
    isPaused_ = false;
    loggedIn_ = false;
    syncFinished_ = false;
    soundEnabled_ = false;
    newCoins_ = 0;
    newOfferCoins_ = 0;
}

// --- sound -------------------------------------------------------------------------------------------

bool GameManager::isSoundEnabledPrefs() {
    soundEnabled_ = store().getBool("SOUND_STATE", true);
    return soundEnabled_;
}

void GameManager::setSound(bool on) {
    store().setBool("SOUND_STATE", on);
    // The flag has to change before the music starts, because playMenuMusic() tests it and would
    // otherwise do nothing.
    soundEnabled_ = on;
    if (on) playMenuMusic();
    else engine::AudioEngine::shared().stopMusic();
}

void GameManager::playEffect(const char* file) {
    if (soundEnabled_) engine::AudioEngine::shared().playEffect(file);
}

void GameManager::playAchievement() { playEffect("sounds/achievement.ogg"); }
void GameManager::playCashIn() { playEffect("sounds/cash_in.ogg"); }
void GameManager::playClick() { playEffect("sounds/click.ogg"); }
void GameManager::playClockPick() { playEffect("sounds/clock_pick.ogg"); }
void GameManager::playCoinPick() { playEffect("sounds/coin.ogg"); }
void GameManager::playStarPick() { playEffect("sounds/star.ogg"); }
void GameManager::playExplosion() { playEffect("sounds/explosion.ogg"); }
void GameManager::playSplash() { playEffect("sounds/splash.ogg"); }

void GameManager::playMenuMusic() {
    if (soundEnabled_) engine::AudioEngine::shared().playMusic("sounds/music.ogg", true);
}

void GameManager::playGameMusic() {
    if (soundEnabled_) engine::AudioEngine::shared().playMusic("sounds/music.ogg", true);
}

void GameManager::stopMusic() { engine::AudioEngine::shared().stopMusic(); }

// --- coins -------------------------------------------------------------------------------------------

uint32_t GameManager::getCoins() const { return readNumber<uint32_t>("COINS"); }

void GameManager::addCoins(uint32_t amount) {
    // Unsigned arithmetic wraps modulo 2^32, which is how a two's-complement price subtracts. A grant
    // (anything below 2^31; no price comes near it) that would wrap past the top stops there instead, so
    // that a reward on a full purse never leaves it nearly empty.
    const uint32_t balance = getCoins();
    // With 500 coins and a price of 200 the amount is 4294967096, and the sum wraps to 300. With a
    // balance of 4294967290 a grant of 10 wraps to 4, and since that amount is below 2^31 the next
    // line raises the result to the maximum. A price must not exceed the balance on entry.
    uint32_t next = balance + amount;
    if (amount < 0x80000000u && next < balance) next = std::numeric_limits<uint32_t>::max();
    writeNumber<uint32_t>("COINS", next);
}

// Counts a reward in the purse and in the lifetime total, both between beginStep() and commit().
// It takes plain amounts, not prices: a two's-complement price would throw the lifetime total to
// the maximum or close to it.
void GameManager::grantCoins(uint32_t amount) {
    Step step = beginStep();
    addCoins(amount);
    const uint32_t total = a_getOverallCoins();
    a_updateOverallCoins(total + amount < total ? std::numeric_limits<uint32_t>::max() : total + amount);
    step.commit();
}

// --- upgrades ----------------------------------------------------------------------------------------

int GameManager::getEngineLevel(int vehicle) const { return readLevel(vehicle, "engineLevel"); }
int GameManager::getSuspLevel(int vehicle) const { return readLevel(vehicle, "suspLevel"); }
int GameManager::getTiresLevel(int vehicle) const { return readLevel(vehicle, "tiresLevel"); }
int GameManager::getAWDLevel(int vehicle) const { return readLevel(vehicle, "awdLevel"); }

// The argument is the level before the upgrade: level 4 on vehicle 2 stores 5 under
// "2engineLevel". Repeating the call with the same argument does not climb further, and the
// readers cap at 15 whatever is stored. The three methods below follow the same rule.
void GameManager::upgradeEngineLevel(int vehicle, int level) {
    store().setInt(idKey(vehicle, "engineLevel"), level + 1);
}
void GameManager::upgradeSuspLevel(int vehicle, int level) { store().setInt(idKey(vehicle, "suspLevel"), level + 1); }
void GameManager::upgradeTiresLevel(int vehicle, int level) { store().setInt(idKey(vehicle, "tiresLevel"), level + 1); }
void GameManager::upgradeAWDLevel(int vehicle, int level) { store().setInt(idKey(vehicle, "awdLevel"), level + 1); }

// --- records -----------------------------------------------------------------------------------------

int GameManager::getRecord(int level) const { return readNumber<int32_t>(idKey(level, "record")); }

// A run that equals the record passes the check, so the recorded vehicle changes to the active one
// while the distance stays the same.
void GameManager::setRecord(int distance) {
    if (distance < getRecord(activeLevelId_)) return;
    writeNumber<int32_t>(idKey(activeLevelId_, "record"), distance);
    store().setInt(idKey(activeLevelId_, "recordVehicle"), activeVehicleId_);
}

int GameManager::getRecordVehicleID(int level) const {
    const int64_t stored = store().getInt(idKey(level, "recordVehicle"), 0);
    // An unknown id falls back to vehicle 0 instead of being clamped: a stored 9 gives 0, not 7.
    // The test runs on the 64-bit value, before the cast.
    return stored >= 0 && stored <= kLastVehicleId ? static_cast<int>(stored) : 0;
}

// --- unlocks -----------------------------------------------------------------------------------------

bool GameManager::isVehicleUnlocked(int vehicle) const {
    // Id 0 needs no stored flag, so an empty store still leaves one vehicle open; level 0 is
    // treated the same way below.
    return vehicle == 0 || store().getBool(idKey(vehicle, "vehicle_unlocked"), false);
}

bool GameManager::isLevelUnlocked(int level) const {
    return level == 0 || store().getBool(idKey(level, "level_unlocked"), false);
}

void GameManager::setVehicleUnlocked(int vehicle) { store().setBool(idKey(vehicle, "vehicle_unlocked"), true); }
void GameManager::setLevelUnlocked(int level) { store().setBool(idKey(level, "level_unlocked"), true); }

// --- stars -------------------------------------------------------------------------------------------

std::string GameManager::readStars(int level) const {
    std::string stars = store().getString(idKey(level, "stars"), std::string(kStarsPerLevel, '0'));
    // A cloud copy may hold a string of another length: read it as padded with "0" or cut to 100.
    stars.resize(kStarsPerLevel, '0');
    return stars;
}

// Sets places in the string already stored, so stars from earlier runs stay set. Duplicate indices
// have no further effect, and those outside the string are skipped, which keeps the indexing
// within the length readStars() guarantees.
void GameManager::addStarsToActiveLevel(const std::vector<int>& indices) {
    std::string stars = readStars(activeLevelId_);
    for (int index : indices)
        if (index >= 0 && index < kStarsPerLevel) stars[static_cast<size_t>(index)] = '1';
    store().setString(idKey(activeLevelId_, "stars"), stars);
}

std::string GameManager::getStarsOnActiveLevel() const { return readStars(activeLevelId_); }

int GameManager::getNumberOfCollectedStarsOnActiveLevel() const { return getNumberOfCollectedStars(activeLevelId_); }

int GameManager::getNumberOfCollectedStars(int level) const {
    std::string stars = readStars(level);
    return static_cast<int>(std::count(stars.begin(), stars.end(), '1'));
}

// --- offers ------------------------------------------------------------------------------------------

void GameManager::setFBLike() { store().setBool("FB_LIKE", true); }
bool GameManager::getFBLike() const { return store().getBool("FB_LIKE", false); }

// --- lifetime statistics -----------------------------------------------------------------------------

uint32_t GameManager::a_getOverallCoins() const { return readNumber<uint32_t>("a_overall_coins_state"); }
// Replaces the stored total rather than adding to it: callers pass the new sum, as grantCoins()
// does. The distance, play-time and air-time setters below work the same way.
void GameManager::a_updateOverallCoins(uint32_t total) { writeNumber<uint32_t>("a_overall_coins_state", total); }
uint32_t GameManager::a_getOverallDistance() const { return readNumber<uint32_t>("a_overall_dist_state"); }
void GameManager::a_updateOverallDistance(uint32_t total) { writeNumber<uint32_t>("a_overall_dist_state", total); }
uint64_t GameManager::a_getOverallPlayTime() const { return readNumber<uint64_t>("a_overall_playtime_state"); }
void GameManager::a_updateOverallPlayTime(uint64_t total) { writeNumber<uint64_t>("a_overall_playtime_state", total); }
uint32_t GameManager::a_getOverallFlyTime() const { return readNumber<uint32_t>("a_overall_fly_time_state"); }
void GameManager::a_updateOverallFlyTime(uint32_t total) { writeNumber<uint32_t>("a_overall_fly_time_state", total); }
int GameManager::a_getOverallUpgrades() const {
    return readClampedInt("a_overall_upgrades_state", 0, std::numeric_limits<int>::max());
}
// Takes no total and adds one itself, unlike the setters above. At the int maximum the count stays
// put, since adding one there would be signed overflow.
void GameManager::a_updateOverallUpgrades() {
    const int count = a_getOverallUpgrades();
    store().setInt("a_overall_upgrades_state", count == std::numeric_limits<int>::max() ? count : count + 1);
}

// --- achievements ------------------------------------------------------------------------------------

int GameManager::getAchievementCategory(const std::string& key) const {
    // An entry is a list of text cells, with the coins in cell 0 and the category in cell 1. An
    // unknown key gives -1, which sets it apart from the 0 of a missing or unreadable category
    // cell.
    const engine::PlistValue* entry = achievementCatalogue_.dict().find(key);
    if (!entry) return -1;
    const engine::PlistArray& cells = entry->asArray();
    return cells.size() > 1 ? parseDecimal<int32_t>(cells[1].asString()) : 0;
}

uint32_t GameManager::getAchievementCoins(const std::string& key) const {
    const engine::PlistValue* entry = achievementCatalogue_.dict().find(key);
    if (!entry) return 0;
    const engine::PlistArray& cells = entry->asArray();
    return cells.empty() ? 0 : parseDecimal<uint32_t>(cells[0].asString());
}

// The achievement key is the store key itself, without a prefix, so it must not equal a name used
// for something else here, such as "COINS".
bool GameManager::getAchievementStatus(const std::string& key) const { return store().getBool(key, false); }

void GameManager::completeAchievement(const std::string& key) { store().setBool(key, true); }

// Covers the catalogue's keys alone. The map sorts them by text, so the intended order has to come
// from getAllAchievementKeysInOrder().
std::map<std::string, bool> GameManager::getAllAchievementsStatus() const {
    std::map<std::string, bool> status;
    for (const auto& [key, value] : achievementCatalogue_.dict()) status[key] = getAchievementStatus(key);
    return status;
}

std::vector<std::string> GameManager::getAllAchievementKeysInOrder() const {
    std::vector<std::string> keys;
    // Loaded again on each call. The keys are not checked against the catalogue, and entries that
    // are not strings are skipped.
    engine::PropertyList order = engine::PropertyList::fromFile(kAchievementOrderFile);
    for (const engine::PlistValue& value : order.array())
        if (value.isString()) keys.push_back(value.asString());
    return keys;
}

// --- application layer -------------------------------------------------------------------------------

void GameManager::saveToCloud() { PlatformServices::saveToCloud(); }
void GameManager::login() { PlatformServices::login(); }
void GameManager::logout() { PlatformServices::logout(); }
void GameManager::raterCount() { PlatformServices::raterCount(); }
