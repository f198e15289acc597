#pragma once
// The garage's fixed tables: what each vehicle and landscape is called and costs, the upgrade lines, and
// the lifetime totals at which the menu completes achievements.

#include <array>
#include <cstdint>

namespace garage {

struct VehicleRow {
    const char* internalName;  // prefix of the vehicle's bodies in the showcase scene
    const char* namePhrase;
    long price;
    const char* purchaseAchievement;
};

inline constexpr std::array<VehicleRow, 8> kVehicles{{
    {"jeep", "vehicle_jeep", 3000, "a_buy_jeep"},
    {"quad", "vehicle_quad", 40000, "a_buy_quad"},
    {"monster", "vehicle_monster", 60000, "a_buy_monstertruck"},
    {"sport", "vehicle_sport", 80000, "a_buy_sportcar"},
    {"buggy", "vehicle_buggy", 120000, "a_buy_buggy"},
    {"pickup", "vehicle_pickup", 140000, "a_buy_pickup"},
    {"truck", "vehicle_truck", 150000, "a_buy_truck"},
    {"super", "vehicle_super", 500000, "a_buy_supercar"},
}};

struct LandscapeRow {
    const char* namePhrase;
    long price;
    const char* purchaseAchievement;  // null: always owned
};

inline constexpr std::array<LandscapeRow, 4> kLandscapes{{
    {"level_forest", 0, nullptr},
    {"level_city", 30000, "a_unlock_map_2"},
    {"level_planet", 60000, "a_unlock_map_3"},
    {"level_mountains", 120000, "a_unlock_map_4"},
}};

inline constexpr int kUpgradeLines = 4;
inline constexpr int kMaxUpgradeLevel = 15;
inline constexpr std::array<const char*, kUpgradeLines> kUpgradeIcons{
    "menu_engine.png", "menu_suspension.png", "menu_tire.png", "menu_4wd.png"};
inline constexpr std::array<const char*, kUpgradeLines> kUpgradeDialogPhrases{
    "upgrade_engine", "upgrade_susp", "upgrade_tires", "upgrade_awd"};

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
