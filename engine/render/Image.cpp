/*
 * Converts between PNG bytes or files and a tightly packed RGBA8 buffer using libpng's simplified
 * API, and can check a PNG's structure without decoding it. loadPng reads a whole file and hands
 * it to decodePng; savePng writes what encodePng produced. Decoding builds its result through the
 * constructor, so width, height and buffer length agree. Failures return false and put a message
 * in the optional error string, leaving the output image or size as it was.
 */
#include "engine/render/Image.h"

#include <png.h>
#include <zlib.h>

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
    // On a mismatch the members keep their defaults, so width and height stay 0 along with the
    // empty buffer. A 2x2 image needs exactly 16 bytes; 15 or 17 give an empty image.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

bool Image::decodePng(std::span<const uint8_t> png, Image& out, std::string* error) {
    png_image image;
    // libpng requires the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        setError(error, std::string("not a readable PNG: ") + image.message);
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        setError(error, "PNG size out of range: " + std::to_string(image.width) + "x" + std::to_string(image.height));
        png_image_free(&image);
        return false;
    }
    // Both flags describe the stored file, so they must be read before format is overwritten with
    // the wanted output layout.
    bool hadAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    bool wasGray = (image.format & PNG_FORMAT_FLAG_COLOR) == 0;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on format, so the RGBA request has to come first. At the largest
    // accepted size, 8192x8192, this allocates 268435456 bytes.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        setError(error, std::string("PNG decoding failed: ") + image.message);
        png_image_free(&image);
        return false;
    }
    out = Image(int(image.width), int(image.height), std::move(pixels));
    // Set after the assignment, which replaces the whole object and would reset both flags to
    // their defaults.
    out.sourceHadAlpha_ = hadAlpha;
    out.sourceWasGray_ = wasGray;
    return true;
}

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    // Each byte is widened before shifting, because a plain uint8_t promotes to int and a high
    // byte would shift into its sign bit. The bytes 00 00 00 0D give 13.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

bool Image::checkPng(std::span<const uint8_t> png, int& width, int& height, std::string* error) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) {
        setError(error, "not a readable PNG: no PNG signature");
        return false;
    }
    bool header = false, data = false;
    uint32_t w = 0, h = 0;
    for (size_t at = sizeof kSignature;;) {
        // A chunk has 12 bytes besides its data: length, type and checksum, 4 each. Here at never
        // exceeds png.size(), so the subtraction can't wrap.
        if (png.size() - at < 12) {
            setError(error, "not a readable PNG: cut short before its end chunk");
            return false;
        }
        const uint32_t length = bigEndian32(&png[at]);
        // Written as a subtraction so that a huge length can't overflow a sum. Passing it means
        // the data and checksum below lie inside the span, and that at stays within it after the
        // step.
        if (length > png.size() - at - 12) {
            setError(error, "not a readable PNG: a chunk runs past the end of the file");
            return false;
        }
        const uint8_t* type = &png[at + 4];
        const uint32_t stored = bigEndian32(type + 4 + length);
        // The checksum covers the type and the data, but not the length field.
        if (uint32_t(crc32(0L, type, 4 + length)) != stored) {
            setError(error, "not a readable PNG: damaged chunk " + std::string(type, type + 4));
            return false;
        }
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        // The first chunk must be IHDR and no later one may be: header is still false at the first
        // chunk, so anything else there fails, and a second IHDR fails once it is true.
        if (isHeader != !header || (isHeader && length != 13)) {
            setError(error, "not a readable PNG: its header chunk is missing or misplaced");
            return false;
        }
        if (isHeader) {
            header = true;
            w = bigEndian32(type + 4);
            h = bigEndian32(type + 8);
        }
        if (std::memcmp(type, "IDAT", 4) == 0) data = true;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    if (!data) {
        setError(error, "not a readable PNG: no image data");
        return false;
    }
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        setError(error, "PNG size out of range: " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    width = int(w);
    height = int(h);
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
    // With no output buffer this call only reports the bytes needed; the second call does the
    // writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        setError(error, std::string("PNG encoding failed: ") + image.message);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        setError(error, std::string("PNG encoding failed: ") + image.message);
        return false;
    }
    // The second call stores the count actually written in size, so this trims any excess.
    out.resize(size);
    return true;
}

bool Image::savePng(const std::string& path, std::string* error) const {
    std::vector<uint8_t> bytes;
    // Encoding comes before the file is opened, so a failure here doesn't truncate an existing
    // file.
    if (!encodePng(bytes, error)) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
        setError(error, "cannot write " + path);
        return false;
    }
    return true;
}

std::vector<uint8_t> Image::takePixels() {
    // The size goes to zero with the buffer, so pixel() rejects all coordinates afterwards instead
    // of indexing an empty vector.
    width_ = height_ = 0;
    return std::exchange(pixels_, {});
}

Image::Rgba Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // In an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::flipVertically() {
    size_t row = size_t(width_) * 4;
    // Swaps rows from the outside in; the middle row of an odd height stays put, and an empty
    // image starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + std::ptrdiff_t(size_t(top) * row),
                         pixels_.begin() + std::ptrdiff_t(size_t(top + 1) * row),
                         pixels_.begin() + std::ptrdiff_t(size_t(bottom) * row));
}

}  // namespace engine
