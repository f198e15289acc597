#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sheetpack {

// An 8-bit RGBA picture, straight (not premultiplied) alpha, rows top to bottom.
class RgbaImage {
public:
    RgbaImage() = default;
    RgbaImage(int width, int height);

    // Reads any PNG libpng understands (palette, grey, 16-bit, with or without alpha) as RGBA8.
    // Throws std::runtime_error naming the file when it cannot.
    static RgbaImage readPng(const std::string& path);
    // Writes RGBA8 with fixed settings and no time stamp, so equal pictures give equal bytes.
    void writePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* pixel(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }

    // Gives fully transparent pixels the colour of their nearest visible neighbours (alpha stays 0), so
    // linear filtering at a sprite's edge does not pull in black.
    void bleedColourIntoTransparent();
    // Copies `source` with its top-left corner at (x, y) and repeats its outermost rows and columns
    // `extrude` pixels outwards, so a frame sampled at its very edge sees its own colour.
    void blit(const RgbaImage& source, int x, int y, int extrude);
    // The part inside [x, x + width) x [y, y + height); the rectangle must lie inside the picture.
    RgbaImage crop(int x, int y, int width, int height) const;
    const std::vector<std::uint8_t>& bytes() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace sheetpack
