/*
 * Turns a run's figures into one-time achievement completions and carries the lifetime totals
 * forward. initGameValues() copies the stored totals and completion flags into memory, update()
 * compares them plus the run's figures with the threshold tables, and saveState() writes the
 * outcome back through GameManager. The order matters: initGameValues() comes first, since it also
 * sets the manager pointer, and saveState() follows at least one update(), which fills the
 * distance, coin and air-time totals it stores.
 */
#include "game/progress/AchievementListener.h"

#include "game/progress/GameManager.h"

#include <algorithm>
#include <limits>

namespace {

// Thresholds: a key completes when its value is strictly greater than the number beside it.
const std::vector<std::pair<const char*, uint32_t>> kLifetimeDistance = {
    {"a_overall_dist_1000", 999u},
    {"a_overall_dist_10000", 9999u},
    {"a_overall_dist_100000", 99999u},
    {"a_overall_dist_1000000", 999999u},
};
const std::vector<std::pair<const char*, uint32_t>> kLifetimeAirTime = {
    {"a_overall_fly_time_30sec", 29u}, {"a_overall_fly_time_1min", 59u},   {"a_overall_fly_time_2min", 119u},
    {"a_overall_fly_time_5min", 299u}, {"a_overall_fly_time_10min", 599u},
};
const std::vector<std::pair<const char*, int32_t>> kOneJump = {
    {"a_fly_time_5sec", 4},
    {"a_fly_time_10sec", 9},
};
const std::vector<std::pair<const char*, uint32_t>> kLifetimeCoins = {
    {"a_collect_coins_1000", 999u},
    {"a_collect_coins_10000", 9999u},
    {"a_collect_coins_100000", 99999u},
    {"a_collect_coins_1000000", 999999u},
};
const std::vector<std::pair<const char*, uint32_t>> kStars = {
    {"a_collect_stars_5", 4u},     {"a_collect_stars_50", 49u},   {"a_collect_stars_100", 99u},
    {"a_collect_stars_200", 199u}, {"a_collect_stars_400", 399u},
};
// Counted in milliseconds, while the air-time tables count seconds: ten minutes are 600000 ms, so
// the first key needs a total above 599999.
const std::vector<std::pair<const char*, uint64_t>> kLifetimePlayTime = {
    {"a_play_time_10min", 599999u}, {"a_play_time_30min", 1799999u}, {"a_play_time_1h", 3599999u},
    {"a_play_time_2h", 7199999u},   {"a_play_time_10h", 35999999u},
};

// Lifetime totals come from the store, which a cloud copy or a damaged file may have filled with
// anything of the type's range: they stop at the top of it rather than wrap round to nearly nothing.
template <class T>
T saturatingAdd(T total, T more) {
    // The wrap test relies on T being unsigned: a uint32_t total of 4294967290 plus 10 wraps to 4,
    // which is below the total, so the maximum is returned.
    const T sum = static_cast<T>(total + more);
    return sum < total ? std::numeric_limits<T>::max() : sum;
}

constexpr const char* kOneRunDistancePrefix = "a_reach_4000m_map";
constexpr int32_t kOneRunDistance = 3999;

}  // namespace

void AchievementListener::initGameValues() {
    gameManager_ = GameManager::getSharedGameManager();
    airTimeAtStart_ = gameManager_->a_getOverallFlyTime();
    distanceAtStart_ = gameManager_->a_getOverallDistance();
    for (int level = 0; level < 4; ++level) starsBeforeRun_ += gameManager_->getNumberOfCollectedStars(level);
    coinsAtStart_ = gameManager_->a_getOverallCoins();
    playTimeAtStart_ = gameManager_->a_getOverallPlayTime();
    playTimeNow_ = playTimeAtStart_;
    const auto all = gameManager_->getAllAchievementsStatus();
    status_ = {all.begin(), all.end()};
}

// The flag set in memory is what keeps the next frame from reporting the key again, because the
// store is not written until saveState() walks completedInRun_.
bool AchievementListener::tryComplete(std::string_view key, std::vector<std::string>& result) {
    auto it = status_.find(key);
    // A key the catalogue lacks counts as not completed.
    if (it == status_.end()) it = status_.emplace(std::string(key), false).first;
    if (it->second) return false;
    it->second = true;
    completedInRun_.emplace_back(key);
    result.emplace_back(key);
    return true;
}

// tryComplete() has side effects, so it must stay behind the threshold test. Keys already complete
// return false and the loop moves on; a value past several thresholds is therefore reported one
// key per call. At 12000 with nothing complete, the first call yields the 1000 key and the next
// the 10000 key, which needs the tables in ascending order.
template <class Value>
void AchievementListener::checkGroup(const std::vector<std::pair<const char*, Value>>& group, Value value,
                                     std::vector<std::string>& result) {
    for (const auto& [key, threshold] : group)
        if (value > threshold && tryComplete(key, result)) return;
}

std::vector<std::string> AchievementListener::update(int32_t runDistance, uint32_t runCoins, int32_t runStars,
                                                     int32_t jumpSeconds, uint32_t runAirSeconds,
                                                     int32_t frameMilliseconds) {
    // Distance, coins and air time are rebuilt from their starting totals because the arguments
    // cover the run so far; play time adds onto itself because its argument is a single frame.
    // Negative input becomes 0 before the cast, where -1 would turn into 4294967295.
    distanceNow_ = saturatingAdd(distanceAtStart_, static_cast<uint32_t>(std::max(runDistance, 0)));
    coinsNow_ = saturatingAdd(coinsAtStart_, runCoins);
    airTimeNow_ = saturatingAdd(airTimeAtStart_, runAirSeconds);
    playTimeNow_ = saturatingAdd(playTimeNow_, static_cast<uint64_t>(std::max(frameMilliseconds, 0)));

    std::vector<std::string> result;
    checkGroup(kLifetimeDistance, distanceNow_, result);
    if (runDistance > kOneRunDistance && gameManager_) {
        tryComplete(kOneRunDistancePrefix + std::to_string(gameManager_->getActiveLevelID()), result);
    }
    checkGroup(kLifetimeAirTime, airTimeNow_, result);
    checkGroup(kOneJump, jumpSeconds, result);
    checkGroup(kLifetimeCoins, coinsNow_, result);
    checkGroup(kStars, static_cast<uint32_t>(starsBeforeRun_ + runStars), result);
    checkGroup(kLifetimePlayTime, playTimeNow_, result);
    return result;
}

void AchievementListener::saveState() {
    if (!gameManager_) return;
    gameManager_->a_updateOverallCoins(coinsNow_);
    gameManager_->a_updateOverallDistance(distanceNow_);
    gameManager_->a_updateOverallFlyTime(airTimeNow_);
    gameManager_->a_updateOverallPlayTime(playTimeNow_);
    for (const std::string& key : completedInRun_) gameManager_->completeAchievement(key);
}
