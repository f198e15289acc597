/*
 * Keeps the landscapes in one constant table and looks them up by id.
 */
#include "game/catalogue/LandscapeCatalogue.h"

#include <cassert>

namespace landscape_catalogue {
namespace {

// The id is the array index, so each row must stand at the position of its own id.
constexpr LandscapeKind kKinds[kKindCount] = {
    {0, "forest", "level_one", "level_forest", 0, nullptr, -10.f},
    {1, "city", "level_two", "level_city", 30000, "a_unlock_map_2", -10.f},
    {2, "planet", "level_three", "level_planet", 60000, "a_unlock_map_3", -6.f},
    {3, "mountains", "level_four", "level_mountains", 120000, "a_unlock_map_4", -10.f},
};

}  // namespace

const LandscapeKind* find(int id) { return id >= 0 && id < kKindCount ? &kKinds[id] : nullptr; }

const LandscapeKind& kind(int id) {
    // Checked only where asserts are compiled in; use find() for an id that may be out of range.
    assert(find(id));
    return kKinds[id];
}

// Id 2 gives "levels/level_three".
std::string chunkPath(int id) { return std::string("levels/") + kind(id).chunkBase; }

std::vector<std::string> chunkBases() {
    std::vector<std::string> bases;
    for (const LandscapeKind& k : kKinds) bases.emplace_back(k.chunkBase);
    return bases;
}

}  // namespace landscape_catalogue
