#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

#include "hosts/desktop/FrameStats.h"

using engine::Letterbox;
using engine::PixelRect;

TEST(Letterbox, FitsTheFrameAndCentresIt) {
    struct Case {
        int w, h;
        PixelRect want;
    };
    const Case cases[] = {
        {960, 640, {0, 0, 960, 640}},                              // same size
        {1920, 1280, {0, 0, 1920, 1280}},                          // same aspect, larger
        {1920, 1080, {150, 0, 1620, 1080}},                        // wider: bars left and right
        {960, 1000, {0, 180, 960, 640}},                           // taller: bars top and bottom
        {480, 320, {0, 0, 480, 320}},       {0, 0, {0, 0, 0, 0}},  // minimised
    };
    for (const Case& c : cases) {
        Letterbox box(960, 640);
        box.setWindowSize(c.w, c.h);
        EXPECT_EQ(box.viewport(), c.want) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, MapsWindowPointsToFramePixels) {
    Letterbox box(960, 640);
    box.setWindowSize(1920, 1080);  // frame drawn at 1.6875x from x = 150
    auto centre = box.windowToFrame(960, 540);
    EXPECT_TRUE(centre.inside);
    EXPECT_NEAR(centre.x, 480, 0.01);
    EXPECT_NEAR(centre.y, 320, 0.01);
    auto bar = box.windowToFrame(20, 540);
    EXPECT_FALSE(bar.inside);
    EXPECT_FLOAT_EQ(bar.x, 0);  // clamped, so a drag that leaves the frame ends on its edge
    auto corner = box.windowToFrame(1769.9f, 1079.9f);
    EXPECT_TRUE(corner.inside);
    EXPECT_NEAR(corner.x, 959.9, 0.1);
}

TEST(FrameStats, PercentilesMeansAndTheJsonLine) {
    host::FrameStats stats;
    for (int i = 1; i <= 100; ++i) stats.addFrame(double(i), size_t(i % 10));
    EXPECT_DOUBLE_EQ(stats.cpuPercentile(50), 50);
    EXPECT_DOUBLE_EQ(stats.cpuPercentile(99), 99);
    EXPECT_DOUBLE_EQ(stats.cpuMax(), 100);
    EXPECT_DOUBLE_EQ(stats.drawCallsMean(), 4.5);
    EXPECT_EQ(stats.drawCallsMax(), 9u);
    EXPECT_EQ(stats.json(1.5, 0.25, 4096),
              "{\"frames\":100,\"game_seconds\":1.500,\"wall_seconds\":0.250,"
              "\"cpu_ms\":{\"p50\":50.000,\"p99\":99.000,\"max\":100.000},"
              "\"draw_calls\":{\"mean\":4.50,\"max\":9},\"peak_rss_kb\":4096}");
    // A long run keeps a bounded sample whose percentiles still stand for every frame: a million frames
    // of 1..1000 ms evenly, one slow frame among them.
    host::FrameStats longRun;
    for (int i = 0; i < 1000000; ++i) longRun.addFrame(i == 777777 ? 5000.0 : double(1 + i % 1000), 3);
    EXPECT_EQ(longRun.frames(), 1000000u);
    EXPECT_EQ(longRun.samplesKept(), host::FrameStats::kReservoirSize);
    EXPECT_NEAR(longRun.cpuPercentile(50), 500, 30);
    EXPECT_NEAR(longRun.cpuPercentile(99), 990, 10);
    EXPECT_DOUBLE_EQ(longRun.cpuMax(), 5000);
    EXPECT_DOUBLE_EQ(longRun.drawCallsMean(), 3);

    host::FrameStats empty;
    EXPECT_DOUBLE_EQ(empty.cpuPercentile(99), 0);
    EXPECT_GT(host::FrameStats::peakRssKb(), 0);
}
