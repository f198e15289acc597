#pragma once
// Completes one-time achievements from a run's statistics. The level feeds it every frame; it answers
// the keys that this frame completed, and at the end of the run saves the lifetime statistics and the
// completions. A key completed in an earlier run is never reported again.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class GameManager;

class AchievementListener {
public:
    AchievementListener() = default;
    virtual ~AchievementListener() = default;

    // Reads the lifetime statistics, the stars collected so far and every completion state.
    void initGameValues();
    void initMenuValues() {}

    // Returns the keys completed by this call, at most one per group, in group order.
    std::vector<std::string> update(int32_t runDistance, uint32_t runCoins, int32_t runStars, int32_t jumpSeconds,
                                    uint32_t runAirSeconds, int32_t frameMilliseconds);

    // Stores the lifetime statistics, then every key completed in this run.
    void saveState();

    const std::vector<std::string>& completedInRun() const { return completedInRun_; }

private:
    // Completes the first key of the group whose condition holds and that is not complete yet.
    template <class Value>
    void checkGroup(const std::vector<std::pair<const char*, Value>>& group, Value value,
                    std::vector<std::string>& result);
    bool tryComplete(std::string_view key, std::vector<std::string>& result);

    GameManager* gameManager_ = nullptr;
    std::vector<std::string> completedInRun_;
    // Looked up by the groups' own key texts every frame, without building a string for each.
    std::map<std::string, bool, std::less<>> status_;
    uint32_t distanceAtStart_ = 0;
    uint32_t airTimeAtStart_ = 0;
    uint32_t coinsAtStart_ = 0;
    uint64_t playTimeAtStart_ = 0;
    int32_t starsBeforeRun_ = 0;
    uint32_t distanceNow_ = 0;
    uint32_t coinsNow_ = 0;
    uint32_t airTimeNow_ = 0;
    uint64_t playTimeNow_ = 0;
};
