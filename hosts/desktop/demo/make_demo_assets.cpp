// Draws the pictures of the host's demo scene and writes them as the real tools would: a sprite sheet
// (PNG + TexturePacker-style plist, format 2), a backdrop, and a particle plist with its texture.
// Deterministic: the same bytes on every run.
//
// make_demo_assets OUT_DIR
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1 and the colour is not multiplied by alpha; Canvas turns them into bytes
// when it blends.
struct Rgba {
    float r, g, b, a;
};

// Shapes are given in points; the canvas holds k pixels per point (1 for "small", 2 for "medium").
struct Canvas {
    // Pixels lie row by row from the top, four bytes each in the order red, green, blue, alpha, so
    // y grows downwards here. The constructor sizes px from w and h, which therefore have to stay
    // declared before it. At scale 2, 48x48 points become 96x96 pixels and 36864 bytes, all zero
    // and so fully transparent.
    int w, h;  // pixels
    float k;
    std::vector<uint8_t> px;
    Canvas(int widthPoints, int heightPoints, float scale)
        : w(int(float(widthPoints) * scale)),
          h(int(float(heightPoints) * scale)),
          k(scale),
          px(size_t(w) * size_t(h) * 4, 0) {}

    // Coverage-weighted "over" blend of a straight-alpha colour.
    void blend(int x, int y, Rgba c, float coverage) {
        // Pixels outside the canvas are dropped here, so a shape may reach over the edge.
        if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0) return;
        uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        // Coverage acts as extra transparency. An opaque colour at coverage 0.5 over an empty
        // pixel gives sa = oa = 0.5, so the colour comes out undiluted with alpha 128, and smooth
        // edges get no dark fringe.
        const float sa = c.a * std::min(coverage, 1.f);
        const float da = p[3] / 255.f;
        const float oa = sa + da * (1 - sa);
        // Dividing by the combined alpha returns the colour to its unmultiplied form; where that
        // alpha is 0 there is nothing to divide by and the channel becomes 0.
        auto mix = [&](int i, float s) {
            const float d = p[i] / 255.f;
            const float o = oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0;
            p[i] = uint8_t(std::lround(std::clamp(o, 0.f, 1.f) * 255));
        };
        mix(0, c.r);
        mix(1, c.g);
        mix(2, c.b);
        p[3] = uint8_t(std::lround(oa * 255));
    }

    // Fills where inside(x, y) holds (x, y in points), 4x4 supersampled, within the box of points.
    void fill(float x0, float y0, float x1, float y1, Rgba c, const std::function<bool(float, float)>& inside) {
        // The box is widened to whole pixels and then cut to the canvas. It only limits the work,
        // but anything of the shape outside it is lost, so callers must pass a box that holds the
        // whole shape. An inverted box draws nothing.
        const int px0 = std::max(0, int(std::floor(x0 * k))), py0 = std::max(0, int(std::floor(y0 * k)));
        const int px1 = std::min(w, int(std::ceil(x1 * k))), py1 = std::min(h, int(std::ceil(y1 * k)));
        for (int y = py0; y < py1; ++y) {
            for (int x = px0; x < px1; ++x) {
                int hits = 0;
                // Samples sit at the centres of a 4x4 grid in the pixel, at 0.125, 0.375, 0.625
                // and 0.875, and are divided by k to get points. Eight hits of sixteen give a
                // coverage of 0.5.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside((float(x) + (float(sx) + 0.5f) / 4) / k,
                                       (float(y) + (float(sy) + 0.5f) / 4) / k);
                blend(x, y, c, float(hits) / 16.f);
            }
        }
    }

    void circle(float cx, float cy, float r, Rgba c) {
        // The extra point around the radius keeps the soft rim inside the box.
        fill(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, c,
             [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
    }

    void roundRect(float x0, float y0, float x1, float y1, float r, Rgba c) {
        fill(x0, y0, x1, y1, c, [=](float x, float y) {
            // qx and qy say how far the point lies beyond the rectangle inset by r, and are 0
            // within it. Only in a corner are both positive, which makes the last test a circle
            // test there. For a box from 1 to 39 with radius 5, the point (2, 2) gives 4 and 4,
            // and 32 > 25 leaves it out.
            const float qx = std::max({x0 + r - x, x - (x1 - r), 0.f});
            const float qy = std::max({y0 + r - y, y - (y1 - r), 0.f});
            return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
        });
    }

    void polygon(const std::vector<std::pair<float, float>>& pts, Rgba c) {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (auto [x, y] : pts) {
            minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        }
        fill(minX, minY, maxX, maxY, c, [&](float x, float y) {
            // Even-odd rule: each edge crossed by a ray towards larger x flips the answer, so
            // concave outlines work too. The outline closes itself, as j starts at the last point.
            // Level edges fail the first comparison, which also keeps yj - yi from being 0 in the
            // division.
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto [xi, yi] = pts[i];
                const auto [xj, yj] = pts[j];
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        });
    }

    // Copies another canvas in at (x, y).
    void paste(const Canvas& src, int x, int y) {
        // Rows are copied as they are, with no blending and no clipping, so the source must fit
        // wholly inside this canvas. Both canvases are measured in pixels here, whatever their
        // scales.
        for (int row = 0; row < src.h; ++row)
            std::copy_n(&src.px[size_t(row) * size_t(src.w) * 4], size_t(src.w) * 4,
                        &px[(size_t(y + row) * size_t(w) + size_t(x)) * 4]);
    }

    bool savePng(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back to this point, where setjmp then returns
        // non-zero. The branch releases the structures and the file before it reports failure.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(f);
            return false;
        }
        png_init_io(png, f);
        // PNG stores colour not multiplied by alpha, just as px holds it, so the rows can be
        // written unconverted.
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) png_write_row(png, &px[size_t(y) * size_t(w) * 4]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        // Closing flushes what is still buffered, so a full disk may show up only here.
        return std::fclose(f) == 0;
    }
};

std::vector<std::pair<float, float>> star(float cx, float cy, float outer, float inner, int points) {
    std::vector<std::pair<float, float>> pts;
    // Outer and inner corners alternate, 180 / points degrees apart. The quarter turn taken off
    // puts the first one straight up, since y grows downwards: star(24, 25, 23, 10, 5) starts at
    // (24, 2) and goes on in steps of 36 degrees.
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 ? inner : outer;
        const float a = float(M_PI) * (float(i) / float(points)) - float(M_PI) / 2;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return pts;
}

// The name becomes the frame's key in the plist, and the demo scene asks for it by exactly that
// text.
struct Frame {
    std::string name;
    Canvas picture;
};

// Shapes are given in points, so both scales share one set of numbers and differ only in detail.
// Later shapes blend over earlier ones, so the order within a picture matters.
std::vector<Frame> drawFrames(float k) {
    const Rgba white{1, 1, 1, 1}, shadow{0, 0, 0, 0.25f};
    std::vector<Frame> frames;

    Canvas ball(48, 48, k);
    ball.circle(24, 24, 22, {0.93f, 0.35f, 0.24f, 1});
    ball.circle(18, 17, 7, {1, 1, 1, 0.45f});
    frames.push_back({"ball.png", ball});

    Canvas gold(48, 48, k);
    gold.polygon(star(24, 25, 23, 10, 5), {0.99f, 0.78f, 0.16f, 1});
    gold.polygon(star(24, 25, 13, 6, 5), {1, 0.9f, 0.5f, 1});
    frames.push_back({"star.png", gold});

    Canvas crate(40, 40, k);
    crate.roundRect(1, 1, 39, 39, 5, {0.55f, 0.36f, 0.2f, 1});
    crate.roundRect(6, 6, 34, 34, 3, {0.7f, 0.5f, 0.3f, 1});
    crate.polygon({{8, 12}, {12, 8}, {32, 28}, {28, 32}}, {0.55f, 0.36f, 0.2f, 1});
    frames.push_back({"crate.png", crate});

    Canvas tile(64, 24, k);
    // At 24 points high, tiles set 28 apart in the demo's list keep a gap between them.
    tile.roundRect(0, 0, 63, 23, 4, {0.27f, 0.62f, 0.86f, 1});
    tile.roundRect(3, 3, 60, 9, 3, {1, 1, 1, 0.3f});
    frames.push_back({"tile.png", tile});

    for (int pressed = 0; pressed < 2; ++pressed) {
        Canvas button(120, 48, k);
        // Pressing lowers the face by 3 points while the shadow stays, so the visible shadow
        // shrinks from 5 points to 2. Both pictures keep the same size, so the button does not
        // jump when they swap.
        const float dy = pressed ? 3.f : 0.f;
        button.roundRect(2, 6, 118, 47, 12, shadow);
        button.roundRect(2, 1 + dy, 118, 42 + dy, 12,
                         pressed ? Rgba{0.16f, 0.55f, 0.27f, 1} : Rgba{0.24f, 0.74f, 0.38f, 1});
        button.polygon({{50, 10 + dy}, {50, 34 + dy}, {72, 22 + dy}}, white);
        frames.push_back({pressed ? "btn_play_down.png" : "btn_play.png", button});
    }
    Canvas sound(48, 48, k);
    sound.circle(24, 26, 22, shadow);
    sound.circle(24, 23, 22, {0.98f, 0.6f, 0.16f, 1});
    sound.polygon({{13, 18}, {20, 18}, {28, 11}, {28, 35}, {20, 28}, {13, 28}}, white);
    sound.roundRect(31, 17, 34, 29, 1.5f, white);
    frames.push_back({"btn_sound.png", sound});
    return frames;
}

bool writeSheet(const std::string& dir, float k) {
    auto frames = drawFrames(k);
    // Shelf packing in pixels, one pixel of gap so linear filtering never bleeds a neighbour in.
    const int sheetW = int(256 * k);
    // x and y are the next free corner and shelf is the tallest picture in the current row. At
    // scale 1 the first four pictures start at x 1, 50, 99 and 140 on y 1, the two play buttons at
    // 1 and 122 on y 50, and the sound button at 1 on y 99.
    int x = 1, y = 1, shelf = 0;
    struct Placed {
        int x, y;
    };
    std::vector<Placed> at;
    for (const Frame& f : frames) {
        // The added 1 keeps a free column at the right edge as well. A picture wider than the
        // sheet would not be caught; the widest here is 120 of 256 points.
        if (x + f.picture.w + 1 > sheetW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        // Positions are kept in the order of frames, and the loops below pair the two by index.
        at.push_back({x, y});
        x += f.picture.w + 1;
        shelf = std::max(shelf, f.picture.h);
    }
    // The height is rounded up to a power of two: at scale 1 the rows need 99 + 48 + 1 = 148
    // pixels, which gives 256.
    int sheetH = 1;
    while (sheetH < y + shelf + 1) sheetH *= 2;
    // Canvas takes points, so the pixel sizes are divided by k and multiplied back: 512 at scale 2
    // goes in as 256.
    Canvas sheet(int(float(sheetW) / k), int(float(sheetH) / k), k);
    for (size_t i = 0; i < frames.size(); ++i) sheet.paste(frames[i].picture, at[i].x, at[i].y);
    if (!sheet.savePng(dir + "/demo_sheet.png")) return false;

    std::ofstream plist(dir + "/demo_sheet.plist");
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        // Rectangles are written in sheet pixels. Pictures are not trimmed, so the offset is zero
        // and the source size equals the frame size.
        const int w = frames[i].picture.w, h = frames[i].picture.h;
        plist << "        <key>" << frames[i].name << "</key>\n        <dict>\n"
              << "            <key>frame</key>\n            <string>{{" << at[i].x << "," << at[i].y << "},{" << w
              << "," << h << "}}</string>\n"
              << "            <key>offset</key>\n            <string>{0,0}</string>\n"
              << "            <key>rotated</key>\n            <false/>\n"
              << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << w << "," << h
              << "}}</string>\n"
              << "            <key>sourceSize</key>\n            <string>{" << w << "," << h << "}</string>\n"
              << "        </dict>\n";
    }
    plist << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
          << "        <key>format</key>\n        <integer>2</integer>\n"
          << "        <key>realTextureFileName</key>\n        <string>demo_sheet.png</string>\n"
          << "        <key>size</key>\n        <string>{" << sheetW << "," << sheetH << "}</string>\n"
          << "        <key>textureFileName</key>\n        <string>demo_sheet.png</string>\n"
          << "    </dict>\n</dict>\n</plist>\n";
    // A stream stays failed once it fails, so this one test covers the opening and the writes made
    // so far.
    return bool(plist);
}

bool writeBackdrop(const std::string& dir, float k) {
    // A sky over rolling hills, 128x64 points: drawn stretched across the screen behind everything.
    Canvas sky(128, 64, k);
    for (int y = 0; y < sky.h; ++y) {
        // t runs from 0 in the top row to exactly 1 in the bottom one, taking red from 0.45 to
        // 0.8, so the sky pales towards the hills.
        const float t = float(y) / float(sky.h - 1);
        for (int x = 0; x < sky.w; ++x) sky.blend(x, y, {0.45f + 0.35f * t, 0.7f + 0.2f * t, 0.95f, 1}, 1);
    }
    // As y grows downwards, a point below the curve belongs to the hill. This ridge swings between
    // 38 and 50; the darker one swings between 48 and 56 and is drawn second, so it stands in
    // front. The box from 30 to 64 holds both.
    sky.fill(0, 30, 128, 64, {0.36f, 0.66f, 0.3f, 1},
             [](float x, float y) { return y > 44 + 6 * std::sin(x / 128 * 2 * float(M_PI) * 1.5f); });
    sky.fill(0, 30, 128, 64, {0.28f, 0.55f, 0.25f, 1},
             [](float x, float y) { return y > 52 + 4 * std::sin(x / 128 * 2 * float(M_PI) * 2.5f + 1); });
    return sky.savePng(dir + "/demo_backdrop.png");
}

bool writeSpark(const std::string& dir, float k) {
    Canvas spark(32, 32, k);
    // This works in pixels rather than points, measuring from each pixel's centre, so the glow
    // fills the picture at either scale.
    const float r = float(spark.w) / 2;
    for (int y = 0; y < spark.h; ++y)
        for (int x = 0; x < spark.w; ++x) {
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            // The squared fall-off is passed as coverage: halfway out it is 0.25, which gives
            // alpha 64. Corners lie beyond the radius, come out as 0 and stay transparent.
            spark.blend(x, y, {1, 1, 1, 1}, std::max(0.f, 1 - d) * std::max(0.f, 1 - d));
        }
    return spark.savePng(dir + "/demo_spark.png");
}

bool writeParticles(const std::string& dir) {
    // The integer flag chooses the plist tag, since one double field holds both kinds of number.
    struct Entry {
        const char* key;
        double value;
        bool integer;
    };
    // With the middle values, a particle leaves upwards at 60 and is pulled back by 40, so in 1.2
    // seconds it climbs 72 - 28.8 = 43.2. Its alpha ends at 0, so it fades out instead of
    // vanishing at once.
    const Entry entries[] = {
        {"maxParticles", 100, true},
        {"duration", -1, false},
        {"emitterType", 0, true},
        {"angle", 90, false},
        {"angleVariance", 25, false},
        {"particleLifespan", 1.2, false},
        {"particleLifespanVariance", 0.3, false},
        {"blendFuncSource", 770, true},
        {"blendFuncDestination", 771, true},
        {"startColorRed", 1, false},
        {"startColorGreen", 0.75, false},
        {"startColorBlue", 0.2, false},
        {"startColorAlpha", 0.8, false},
        {"startColorVarianceRed", 0, false},
        {"startColorVarianceGreen", 0.15, false},
        {"startColorVarianceBlue", 0.1, false},
        {"startColorVarianceAlpha", 0, false},
        {"finishColorRed", 0.9, false},
        {"finishColorGreen", 0.2, false},
        {"finishColorBlue", 0.1, false},
        {"finishColorAlpha", 0, false},
        {"finishColorVarianceRed", 0, false},
        {"finishColorVarianceGreen", 0, false},
        {"finishColorVarianceBlue", 0, false},
        {"finishColorVarianceAlpha", 0, false},
        {"startParticleSize", 34, false},
        {"startParticleSizeVariance", 8, false},
        {"finishParticleSize", 6, false},
        {"finishParticleSizeVariance", 2, false},
        {"sourcePositionx", 0, false},
        {"sourcePositiony", 0, false},
        {"sourcePositionVariancex", 10, false},
        {"sourcePositionVariancey", 2, false},
        {"rotationStart", 0, false},
        {"rotationStartVariance", 0, false},
        {"rotationEnd", 0, false},
        {"rotationEndVariance", 0, false},
        {"gravityx", 0, false},
        {"gravityy", -40, false},
        {"speed", 60, false},
        {"speedVariance", 20, false},
        {"radialAcceleration", 0, false},
        {"radialAccelVariance", 0, false},
        {"tangentialAcceleration", 0, false},
        {"tangentialAccelVariance", 0, false},
    };
    std::ofstream plist(dir + "/demo_flame.plist");
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const Entry& e : entries) {
        plist << "    <key>" << e.key << "</key>\n";
        if (e.integer) plist << "    <integer>" << long(e.value) << "</integer>\n";
        else plist << "    <real>" << e.value << "</real>\n";
    }
    plist << "    <key>configName</key>\n    <string>demo_flame</string>\n"
          << "    <key>textureFileName</key>\n    <string>demo_spark.png</string>\n</dict>\n</plist>\n";
    return bool(plist);
}

}  // namespace

// Returns 2 for wrong usage, 1 when something could not be written and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_demo_assets OUT_DIR\n";
        return 2;
    }
    // Pictures in small/ (1 pixel per point) and medium/ (2 pixels per point); the particle plist,
    // which has no resolution, beside them.
    const std::string dir = argv[1];
    bool ok = writeParticles(dir);
    for (auto [folder, k] : {std::pair{"small", 1.f}, std::pair{"medium", 2.f}}) {
        const std::string sub = dir + "/" + folder;
        std::filesystem::create_directories(sub);
        // After a failure, ok stops the remaining writers from running, so the folder may be left
        // with only part of its files.
        ok = ok && writeSheet(sub, k) && writeBackdrop(sub, k) && writeSpark(sub, k);
    }
    if (!ok) {
        std::cerr << "make_demo_assets: cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}
