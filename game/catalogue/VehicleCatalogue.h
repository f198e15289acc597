#pragma once
// The eight kinds the game offers: identity, price, name phrase, purchase achievement and tuning, indexed
// by vehicle id. Everything that names, prices or tunes a kind reads it here.

#include <string>
#include <vector>

// The fifteen numbers that make one kind drive differently from another.
struct VehicleTuning {
    float baseTorque = 0.f;
    float baseSpeed = 0.f;
    float baseFrequency = 0.f;
    float baseDamping = 0.f;
    float baseFriction = 0.f;
    float frontShareBase = 0.f;
    float rearBrakeTorque = 0.f;
    float frontBrakeTorque = 0.f;
    float airSpin = 0.f;
    float torquePerLevel = 0.f;
    float speedPerLevel = 0.f;
    float frequencyPerLevel = 0.f;
    float dampingPerLevel = 0.f;
    float frictionPerLevel = 0.f;
    float frontSharePerLevel = 0.f;
};

struct VehicleKind {
    int id;
    const char* baseName;    // scene file "cars/<base>.json", frames "<base>_body.png" ...
    long price;              // coins, shown in the garage
    const char* namePhrase;  // phrase key of the display name
    const char* purchaseAchievement;
    VehicleTuning tuning;
};

namespace vehicle_catalogue {

inline constexpr int kKindCount = 8;

// Null for an id outside 0 to 7.
const VehicleKind* find(int id);
// For an id known to be valid (a kind's own).
const VehicleKind& kind(int id);
// Every kind's base name (its scene file, pictures and store keys), in id order.
std::vector<std::string> baseNames();

}  // namespace vehicle_catalogue
