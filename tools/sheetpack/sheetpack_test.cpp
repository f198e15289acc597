// The packer's own guarantees: frames never overlap and stay inside a power-of-two sheet, the same input
// packs the same way, trimmed frames get TexturePacker's offsets, and transparent edges take the colour
// of the picture next to them.
#include "tools/sheetpack/RectPacker.h"
#include "tools/sheetpack/RgbaImage.h"
#include "tools/sheetpack/SheetPlistWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using sheetpack::PackRect;
using sheetpack::RectPacker;
using sheetpack::RgbaImage;

// Uses strict comparisons, so rectangles that touch along an edge pass as separate.
bool overlap(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The same seed repeats the same sizes within one standard library, but the distribution's
// algorithm is left to the implementation, so other platforms may draw other sizes. Tests should
// check properties rather than fixed positions.
std::vector<PackRect> randomSizes(unsigned seed, int count, int maxSide) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> side(1, maxSide);
    std::vector<PackRect> sizes;
    for (int i = 0; i < count; ++i) {
        sizes.push_back({0, 0, side(gen), side(gen)});
    }
    return sizes;
}

TEST(RectPacker, PlacesEveryRectangleInsideAPowerOfTwoBinWithoutOverlap) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // The count grows with the seed, from 8 rectangles to 65. Even 65 of the largest size
        // cover 936,000 pixels, well below the 2048 x 2048 limit.
        const std::vector<PackRect> sizes = randomSizes(seed, 5 + static_cast<int>(seed) * 3, 120);
        const auto result = RectPacker::pack(sizes, 2048);
        // Stops the test here on failure, because the lines below dereference the result.
        ASSERT_TRUE(result) << "seed " << seed;
        // A power of two has a single bit set, so clearing its lowest one leaves 0: 64 & 63 is 0,
        // while 48 & 47 is 32.
        EXPECT_EQ(result->binWidth & (result->binWidth - 1), 0);
        EXPECT_EQ(result->binHeight & (result->binHeight - 1), 0);
        ASSERT_EQ(result->placed.size(), sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const PackRect& p = result->placed[i];
            // Matching sizes index by index also shows that the placements come back in input
            // order, although packing sorts them internally.
            EXPECT_EQ(p.width, sizes[i].width);
            EXPECT_EQ(p.height, sizes[i].height);
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x + p.width, result->binWidth);
            EXPECT_LE(p.y + p.height, result->binHeight);
            // Comparing with earlier indices only still covers each pair once.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap(p, result->placed[j])) << "seed " << seed << ": " << i << " and " << j;
            }
        }
        // A second run on equal input must give the same positions, not merely another valid
        // layout.
        const auto again = RectPacker::pack(sizes, 2048);
        ASSERT_TRUE(again);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(again->placed[i].x, result->placed[i].x);
            EXPECT_EQ(again->placed[i].y, result->placed[i].y);
        }
    }
}

TEST(RectPacker, FillsAnExactFitAndRefusesWhatCannotFit) {
    // Four 32 x 32 squares fill a 64 x 64 sheet exactly.
    const auto exact = RectPacker::pack({{0, 0, 32, 32}, {0, 0, 32, 32}, {0, 0, 32, 32}, {0, 0, 32, 32}}, 64);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->binWidth, 64);
    EXPECT_EQ(exact->binHeight, 64);
    // Fails on the side alone: 65 is wider than any bin allowed here.
    EXPECT_FALSE(RectPacker::pack({{0, 0, 65, 10}}, 64));
    // Both sides fit, but the total area of 4097 exceeds the 4096 of the largest bin.
    EXPECT_FALSE(RectPacker::pack({{0, 0, 64, 64}, {0, 0, 1, 1}}, 64));
}

TEST(SheetPlistWriter, WritesTrimmedFramesWithCentreOffsetsYUp) {
    sheetpack::SheetFrame trimmed{"b.png", 4, 6, 5, 4, 2, 3, 10, 10};
    sheetpack::SheetFrame whole{"a.png", 20, 0, 8, 8, 0, 0, 8, 8};
    // The frames go in with b.png first, so the order check at the end really depends on the
    // sorting.
    const std::string plist = sheetpack::SheetPlistWriter::write({trimmed, whole}, "s.png", 64, 32, "x");
    // Trimmed centre (2 + 2.5, 3 + 2) against original centre (5, 5), y pointing up.
    EXPECT_NE(plist.find("<key>b.png</key>"), std::string::npos);
    EXPECT_NE(plist.find("<string>{{4,6},{5,4}}</string>"), std::string::npos);
    EXPECT_NE(plist.find("<string>{-0.5,0}</string>"), std::string::npos);
    EXPECT_NE(plist.find("<string>{{2,3},{5,4}}</string>"), std::string::npos);
    EXPECT_NE(plist.find("<string>{10,10}</string>"), std::string::npos);
    // This is the offset of the untrimmed frame, where both centres coincide: 0 + 8 - 8 = 0.
    EXPECT_NE(plist.find("<string>{0,0}</string>"), std::string::npos);
    EXPECT_NE(plist.find("<string>{64,32}</string>"), std::string::npos);
    // A missing key yields npos, the largest value, so losing a.png would fail here as well.
    EXPECT_LT(plist.find("<key>a.png</key>"), plist.find("<key>b.png</key>")) << "frames sorted by name";
}

// Only the first of five pixels in a row is visible, so the colour needs four rings to reach the
// end. Each ring has a single coloured neighbour, whose mean is its own colour, so the values must
// arrive unchanged.
TEST(RgbaImage, TransparentPixelsTakeTheNeighbouringColourAndKeepAlphaZero) {
    RgbaImage image(5, 1);
    std::uint8_t* p = image.pixel(0, 0);
    p[0] = 200;
    p[1] = 100;
    p[2] = 50;
    p[3] = 255;
    image.bleedColourIntoTransparent();
    for (int x = 1; x < 5; ++x) {
        const std::uint8_t* q = image.pixel(x, 0);
        EXPECT_EQ(q[0], 200) << x;
        EXPECT_EQ(q[1], 100) << x;
        EXPECT_EQ(q[2], 50) << x;
        EXPECT_EQ(q[3], 0) << x;
    }
}

TEST(RgbaImage, BlitRepeatsTheEdgeIntoThePadding) {
    RgbaImage frame(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Gives each pixel its own red value, 10 and 11 above 12 and 13, so the checks can
            // tell which source pixel was repeated.
            frame.pixel(x, y)[0] = static_cast<std::uint8_t>(10 + x + 2 * y);
            frame.pixel(x, y)[3] = 255;
        }
    }
    RgbaImage sheet(6, 6);
    // The frame covers columns and rows 2 to 3 and its extrusion reaches 1 to 4, which leaves 0
    // and 5 untouched.
    sheet.blit(frame, 2, 2, 1);
    EXPECT_EQ(sheet.pixel(1, 1)[0], 10);  // corner copies the corner pixel
    EXPECT_EQ(sheet.pixel(4, 2)[0], 11);  // right edge
    EXPECT_EQ(sheet.pixel(2, 4)[0], 12);  // bottom edge
    EXPECT_EQ(sheet.pixel(4, 4)[0], 13);
    EXPECT_EQ(sheet.pixel(0, 0)[3], 0);  // beyond the extrusion stays empty
    EXPECT_EQ(sheet.pixel(5, 5)[3], 0);
}

}  // namespace
