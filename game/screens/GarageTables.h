#pragma once
// The garage's fixed tables: the upgrade lines and the lifetime totals at which the menu completes
// achievements. What each vehicle and landscape is called and costs is the catalogue's.

#include <array>
#include <cstdint>

namespace garage {

inline constexpr int kUpgradeLines = 4;
inline constexpr int kMaxUpgradeLevel = 15;
inline constexpr std::array<const char*, kUpgradeLines> kUpgradeIcons{"menu_engine.png", "menu_suspension.png",
                                                                      "menu_tire.png", "menu_4wd.png"};
inline constexpr std::array<const char*, kUpgradeLines> kUpgradeDialogPhrases{"upgrade_engine", "upgrade_susp",
                                                                              "upgrade_tires", "upgrade_awd"};

// Buying the next level from `level`.
constexpr int upgradeCost(int level) { return (level + 1) * (level + 1) * 400; }

struct Threshold {
    uint32_t total;
    const char* key;
};

inline constexpr std::array<Threshold, 4> kLifetimeCoins{{
    {1000, "a_collect_coins_1000"},
    {10000, "a_collect_coins_10000"},
    {100000, "a_collect_coins_100000"},
    {1000000, "a_collect_coins_1000000"},
}};

inline constexpr std::array<Threshold, 5> kLifetimeUpgrades{{
    {5, "a_total_upgrades_5"},
    {10, "a_total_upgrades_10"},
    {50, "a_total_upgrades_50"},
    {200, "a_total_upgrades_200"},
    {400, "a_total_upgrades_400"},
}};

}  // namespace garage
