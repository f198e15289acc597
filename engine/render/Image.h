#pragma once
// A decoded picture in RGBA8, rows top to bottom. PNG is the engine's image format: palette, grayscale
// and 16-bit PNGs are expanded to RGBA8 on the way in; screenshots go out as RGBA8 PNGs.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    // pixels must hold width * height * 4 bytes; a wrong size yields an empty image.
    Image(int width, int height, std::vector<uint8_t> rgba);

    static bool decodePng(std::span<const uint8_t> png, Image& out, std::string* error = nullptr);
    // The size of a PNG without decoding it, after checking the file as a whole: the signature, every
    // chunk's length and checksum, the header first, some image data, the end chunk. It catches a file
    // that is cut short or damaged anywhere, at a small part of the cost of decoding it.
    static bool checkPng(std::span<const uint8_t> png, int& width, int& height, std::string* error = nullptr);
    static bool loadPng(const std::string& path, Image& out, std::string* error = nullptr);
    bool encodePng(std::vector<uint8_t>& out, std::string* error = nullptr) const;
    bool savePng(const std::string& path, std::string* error = nullptr) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    // Moves the pixel buffer out, leaving the image empty.
    std::vector<uint8_t> takePixels();

    struct Rgba {
        uint8_t r, g, b, a;
        bool operator==(const Rgba&) const = default;
    };
    // (x, y) from the top-left corner; out of range reads as transparent black.
    Rgba pixel(int x, int y) const;

    void flipVertically();

    // How the PNG was stored: without an alpha channel (and no transparency chunk) and/or in gray.
    // Bitmap-font pages saved in gray carry the glyph shapes in their luminance.
    bool sourceHadAlpha() const { return sourceHadAlpha_; }
    bool sourceWasGray() const { return sourceWasGray_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    bool sourceHadAlpha_ = true;
    bool sourceWasGray_ = false;
};

}  // namespace engine
