/*
 * Finds an unrotated, non-overlapping place for each rectangle in a power-of-two bin. The
 * candidate bins are sorted by rising area, those that cannot hold the input by side or total area
 * are skipped, and packInto tries the rest until one succeeds. It places the largest rectangles
 * first and keeps a list of free rectangles, which splitFree cuts down after each placement.
 * Placement is greedy and never backtracks, so a failed bin only means that this order did not
 * fit, and the next bin gets its turn.
 */
#include "tools/sheetpack/RectPacker.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <tuple>

namespace sheetpack {

namespace {

bool contains(const PackRect& outer, const PackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons, so rectangles that only share an edge do not overlap: one from x 0 to 32 and
// one from x 32 to 64 are mere neighbours.
bool overlaps(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Splits every free rectangle that the placed one overlaps into up to four maximal free rectangles.
void splitFree(std::vector<PackRect>& freeRects, const PackRect& used) {
    std::vector<PackRect> result;
    for (const PackRect& f : freeRects) {
        if (!overlaps(f, used)) {
            result.push_back(f);
            continue;
        }
        // The pieces keep the full height or width of f, so they may overlap each other. A 32 x 32
        // square at (0, 0) in a 64 x 64 bin leaves {32, 0, 32, 64} and {0, 32, 64, 32}, which
        // share the lower right quarter. A later placement must therefore be tested against the
        // whole list, not just the free rectangle it was taken from.
        if (used.x > f.x) {
            result.push_back({f.x, f.y, used.x - f.x, f.height});
        }
        if (used.x + used.width < f.x + f.width) {
            result.push_back({used.x + used.width, f.y, f.x + f.width - used.x - used.width, f.height});
        }
        if (used.y > f.y) {
            result.push_back({f.x, f.y, f.width, used.y - f.y});
        }
        if (used.y + used.height < f.y + f.height) {
            result.push_back({f.x, used.y + used.height, f.width, f.y + f.height - used.y - used.height});
        }
    }
    // Drop free rectangles that another one contains (keep the first of two equal ones).
    std::vector<PackRect> pruned;
    for (std::size_t i = 0; i < result.size(); ++i) {
        bool redundant = false;
        for (std::size_t j = 0; j < result.size() && !redundant; ++j) {
            if (i == j || !contains(result[j], result[i])) {
                continue;
            }
            // Equal rectangles contain each other; without the index test both would go and their
            // space would be lost.
            const bool equal = contains(result[i], result[j]);
            redundant = !equal || j < i;
        }
        if (!redundant) {
            pruned.push_back(result[i]);
        }
    }
    freeRects.swap(pruned);
}

}  // namespace

std::optional<std::vector<PackRect>> RectPacker::packInto(const std::vector<PackRect>& sizes, int binWidth,
                                                          int binHeight) {
    // Largest first: long side, then area, then input order, so the result does not depend on sorting
    // stability.
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PackRect& ra = sizes[a];
        const PackRect& rb = sizes[b];
        const auto key = [](const PackRect& r) {
            return std::make_tuple(std::max(r.width, r.height), r.width * r.height);
        };
        if (key(ra) != key(rb)) {
            return key(ra) > key(rb);
        }
        return a < b;
    });

    std::vector<PackRect> freeRects{{0, 0, binWidth, binHeight}};
    std::vector<PackRect> placed(sizes.size());
    for (std::size_t index : order) {
        const int w = sizes[index].width;
        const int h = sizes[index].height;
        int bestShort = INT_MAX;
        int bestLong = INT_MAX;
        std::optional<PackRect> best;
        for (const PackRect& f : freeRects) {
            if (w > f.width || h > f.height) {
                continue;
            }
            const int leftW = f.width - w;
            const int leftH = f.height - h;
            const int shortSide = std::min(leftW, leftH);
            const int longSide = std::max(leftW, leftH);
            // The smaller leftover decides and the larger one breaks ties: a 10 x 10 rectangle
            // goes into 12 x 40 (leftovers 2 and 30) rather than 15 x 15 (5 and 5). On a full tie
            // the earlier free rectangle stays.
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                bestShort = shortSide;
                bestLong = longSide;
                best = PackRect{f.x, f.y, w, h};
            }
        }
        if (!best) {
            return std::nullopt;
        }
        // Stored under the input index, so the caller never sees the sorted order.
        placed[index] = *best;
        splitFree(freeRects, *best);
    }
    return placed;
}

std::optional<PackResult> RectPacker::pack(const std::vector<PackRect>& sizes, int maxSide) {
    std::vector<std::pair<int, int>> bins;
    for (int w = 16; w <= maxSide; w *= 2) {
        for (int h = 16; h <= maxSide; h *= 2) {
            // Sheets no more than twice as tall as wide keep textures friendly to every GPU.
            if (h <= 2 * w && w <= 4 * h) {
                bins.emplace_back(w, h);
            }
        }
    }
    // Of two bins with equal area the wider one comes first: 64 x 32 before 32 x 64.
    std::sort(bins.begin(), bins.end(), [](const auto& a, const auto& b) {
        const long areaA = static_cast<long>(a.first) * a.second;
        const long areaB = static_cast<long>(b.first) * b.second;
        if (areaA != areaB) {
            return areaA < areaB;
        }
        return a.first > b.first;
    });
    for (const auto& [w, h] : bins) {
        long area = 0;
        bool fitsSides = true;
        for (const PackRect& r : sizes) {
            area += static_cast<long>(r.width) * r.height;
            fitsSides = fitsSides && r.width <= w && r.height <= h;
        }
        // Rules out hopeless bins before the costly placement. Empty input passes here, so it gets
        // the first bin with no placements.
        if (!fitsSides || area > static_cast<long>(w) * h) {
            continue;
        }
        if (auto placed = packInto(sizes, w, h)) {
            return PackResult{w, h, std::move(*placed)};
        }
    }
    return std::nullopt;
}

}  // namespace sheetpack
