#pragma once
// The four landscapes the game offers: chunk files, name phrase, price and gravity, indexed by level id.

#include <string>
#include <vector>

struct LandscapeKind {
    int id;
    const char* name;                 // the landscape's theme, as the chunk files and reports name it
    const char* chunkBase;            // chunk files "levels/<base>_0.json" ... "_4.json"
    const char* namePhrase;           // phrase key of the display name
    long price;                       // coins, shown in the garage; 0: always owned
    const char* purchaseAchievement;  // completed when bought; null: always owned
    float gravity;                    // m/s², downwards negative; the chunk files carry the same value
};

namespace landscape_catalogue {

inline constexpr int kKindCount = 4;

// Null for an id outside 0 to 3.
const LandscapeKind* find(int id);
// For an id known to be valid (a kind's own).
const LandscapeKind& kind(int id);
// Path of the kind's chunk files under the asset root, without the "_<n>.json" ending.
std::string chunkPath(int id);
// Every kind's chunk base, in id order.
std::vector<std::string> chunkBases();

}  // namespace landscape_catalogue
