#pragma once
// The eight kinds the game offers: identity, price, name phrase and tuning, indexed by vehicle id.

#include "game/vehicles/VehicleTuning.h"

struct VehicleKind {
    int id;
    const char* baseName;    // scene file "cars/<base>.json", frames "<base>_body.png" ...
    long price;              // coins, shown in the garage
    const char* namePhrase;  // phrase key of the display name
    VehicleTuning tuning;
};

namespace vehicle_catalogue {

inline constexpr int kKindCount = 8;

// Null for an id outside 0 to 7.
const VehicleKind* find(int id);
// For an id known to be valid (a kind's own).
const VehicleKind& kind(int id);

}  // namespace vehicle_catalogue
