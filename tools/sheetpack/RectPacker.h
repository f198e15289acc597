#pragma once

#include <optional>
#include <vector>

namespace sheetpack {

struct PackRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PackResult {
    int binWidth = 0;
    int binHeight = 0;
    std::vector<PackRect> placed;  // same order as the sizes given
};

// Places rectangles without rotation into the smallest power-of-two bin (up to maxSide on each side)
// with the maximal-rectangles method, best short side fit. Equal input gives equal output.
class RectPacker {
public:
    // sizes: width/height pairs (x and y of each PackRect are ignored). Null when nothing fits.
    static std::optional<PackResult> pack(const std::vector<PackRect>& sizes, int maxSide);

private:
    static std::optional<std::vector<PackRect>> packInto(const std::vector<PackRect>& sizes, int binWidth,
                                                         int binHeight);
};

}  // namespace sheetpack
