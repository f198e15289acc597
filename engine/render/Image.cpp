#include "engine/render/Image.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace engine {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Keeps a hostile header from asking for gigabytes before a single row is read; no phone GPU takes
// textures larger than this.
constexpr uint32_t kMaxSide = 8192;

}  // namespace

Image::Image(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

bool Image::decodePng(std::span<const uint8_t> png, Image& out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        setError(error, std::string("not a readable PNG: ") + image.message);
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        setError(error, "PNG size out of range: " + std::to_string(image.width) + "x" +
                            std::to_string(image.height));
        png_image_free(&image);
        return false;
    }
    bool hadAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    bool wasGray = (image.format & PNG_FORMAT_FLAG_COLOR) == 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        setError(error, std::string("PNG decoding failed: ") + image.message);
        png_image_free(&image);
        return false;
    }
    out = Image(int(image.width), int(image.height), std::move(pixels));
    out.sourceHadAlpha_ = hadAlpha;
    out.sourceWasGray_ = wasGray;
    return true;
}

bool Image::loadPng(const std::string& path, Image& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "cannot open " + path);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!decodePng(bytes, out, &why)) {
        setError(error, path + ": " + why);
        return false;
    }
    return true;
}

bool Image::encodePng(std::vector<uint8_t>& out, std::string* error) const {
    if (empty()) {
        setError(error, "empty image");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width_);
    image.height = png_uint_32(height_);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        setError(error, std::string("PNG encoding failed: ") + image.message);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        setError(error, std::string("PNG encoding failed: ") + image.message);
        return false;
    }
    out.resize(size);
    return true;
}

bool Image::savePng(const std::string& path, std::string* error) const {
    std::vector<uint8_t> bytes;
    if (!encodePng(bytes, error)) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
        setError(error, "cannot write " + path);
        return false;
    }
    return true;
}

std::vector<uint8_t> Image::takePixels() {
    width_ = height_ = 0;
    return std::exchange(pixels_, {});
}

Image::Rgba Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::flipVertically() {
    size_t row = size_t(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + std::ptrdiff_t(size_t(top) * row),
                         pixels_.begin() + std::ptrdiff_t(size_t(top + 1) * row),
                         pixels_.begin() + std::ptrdiff_t(size_t(bottom) * row));
}

}  // namespace engine
