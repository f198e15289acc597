/*
 * Keeps the vehicles' names, prices and tuning in one constant table and hands out its rows. The
 * id is used directly as the array index, so a row's position must equal its id, and kKindCount
 * must grow with the table. The tuning numbers are matched to the fields of VehicleTuning by
 * position alone: the jeep's third number, 8.1, is baseFrequency. The rows last as long as the
 * program, so returned pointers and references stay valid.
 */
#include "game/catalogue/VehicleCatalogue.h"

#include <cassert>

namespace vehicle_catalogue {
namespace {

// Columns: baseTorque, baseSpeed, baseFrequency, baseDamping, baseFriction, frontShareBase,
// rearBrakeTorque, frontBrakeTorque, airSpin, torquePerLevel, speedPerLevel, frequencyPerLevel,
// dampingPerLevel, frictionPerLevel, frontSharePerLevel.
constexpr VehicleKind kKinds[kKindCount] = {
    {0,
     "jeep",
     3000,
     "vehicle_jeep",
     "a_buy_jeep",
     {65.f, 25.f, 8.1f, 1.f, 0.4f, 0.34f, 40.f, 100.f, 1.f, 5.f, 1.83f, 0.12f, 0.2f, 0.04f, 0.044f}},
    {1,
     "quad",
     40000,
     "vehicle_quad",
     "a_buy_quad",
     {65.f, 18.f, 7.8f, 1.f, 0.55f, 0.34f, 50.f, 100.f, 1.f, 5.f, 1.66f, 0.14f, 0.12f, 0.03f, 0.044f}},
    {2,
     "monster",
     60000,
     "vehicle_monster",
     "a_buy_monstertruck",
     {140.f, 16.f, 8.15f, 1.2f, 0.55f, 0.34f, 80.f, 140.f, 0.65f, 4.f, 2.33f, 0.11f, 0.12f, 0.03f, 0.044f}},
    {3,
     "sport",
     80000,
     "vehicle_sport",
     "a_buy_sportcar",
     {65.f, 80.f, 13.5f, 1.f, 0.4f, 0.34f, 40.f, 100.f, 0.65f, 2.f, 3.f, 0.2f, 0.14f, 0.04f, 0.044f}},
    {4,
     "buggy",
     120000,
     "vehicle_buggy",
     "a_buy_buggy",
     {65.f, 20.f, 8.5f, 1.f, 0.4f, 0.34f, 50.f, 100.f, 0.65f, 5.f, 2.33f, 0.1f, 0.1f, 0.04f, 0.044f}},
    {5,
     "pickup",
     140000,
     "vehicle_pickup",
     "a_buy_pickup",
     {65.f, 25.f, 9.f, 1.f, 0.4f, 0.34f, 50.f, 100.f, 0.65f, 5.f, 2.f, 0.1f, 0.14f, 0.04f, 0.044f}},
    {6,
     "truck",
     150000,
     "vehicle_truck",
     "a_buy_truck",
     {90.f, 25.f, 12.5f, 1.2f, 0.4f, 0.34f, 50.f, 100.f, 0.65f, 0.5f, 1.66f, 0.12f, 0.12f, 0.04f, 0.044f}},
    {7,
     "super",
     500000,
     "vehicle_super",
     "a_buy_supercar",
     {65.f, 120.f, 10.5f, 1.3f, 0.4f, 0.34f, 40.f, 100.f, 0.65f, 2.f, 3.f, 0.1f, 0.12f, 0.04f, 0.044f}},
};

}  // namespace

// Id 7 gives the last row, while -1 and 8 give null.
const VehicleKind* find(int id) { return id >= 0 && id < kKindCount ? &kKinds[id] : nullptr; }

const VehicleKind& kind(int id) {
    // The caller must have a valid id already, since builds with NDEBUG drop this check.
    assert(find(id));
    return kKinds[id];
}

// Follows the table's order, so the index in the result is the vehicle id: element 1 is "quad".
std::vector<std::string> baseNames() {
    std::vector<std::string> names;
    for (const VehicleKind& k : kKinds) names.emplace_back(k.baseName);
    return names;
}

}  // namespace vehicle_catalogue
