/*
 * Loads, saves and edits pictures held as one tightly packed buffer of four bytes per pixel. PNG
 * files pass through libpng's simplified API, which converts to and from that layout, and failures
 * surface as std::runtime_error. The editing methods reach the buffer through pixel(), which does
 * no range check, so each loop here clips, clamps or checks its coordinates first. Alpha decides
 * what counts as visible: any value above zero does.
 */
#include "tools/sheetpack/RgbaImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace sheetpack {

// The buffer is zero-filled, so a new picture is transparent black throughout.
RgbaImage::RgbaImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("image size must be positive");
    }
}

RgbaImage RgbaImage::readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng requires the structure to be zeroed and its version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw std::runtime_error(path + ": " + image.message);
    }
    // The begin call has read only the header. Setting the format now asks the finish call to
    // convert whatever the file holds to RGBA8, which is also what makes four bytes per pixel the
    // right buffer size. The row stride of 0 below means rows without gaps.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage result(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, result.pixels_.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error(path + ": " + message);
    }
    return result;
}

void RgbaImage::writePng(const std::string& path) const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), 0, nullptr)) {
        throw std::runtime_error(path + ": " + image.message);
    }
}

void RgbaImage::bleedColourIntoTransparent() {
    // Breadth-first from the visible pixels: each transparent pixel takes the mean colour of the
    // already coloured pixels around it, ring by ring.
    const int w = width_;
    const int h = height_;
    // Marks: 0 is still without colour, 2 is queued for the current ring, 1 has a final colour
    // that others may use.
    std::vector<std::uint8_t> coloured(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> frontier;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pixel(x, y)[3] != 0) {
                coloured[static_cast<std::size_t>(y) * w + x] = 1;
                frontier.push_back(y * w + x);
            }
        }
    }
    // A picture with no visible pixel has no colour to spread and stays as it is.
    if (frontier.empty()) {
        return;
    }
    std::vector<int> next;
    std::vector<int> ring;
    while (!frontier.empty()) {
        ring.clear();
        for (int index : frontier) {
            const int cx = index % w;
            const int cy = index / w;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx;
                    const int ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    std::uint8_t& mark = coloured[static_cast<std::size_t>(ny) * w + nx];
                    if (mark == 0) {
                        mark = 2;  // queued for this ring
                        ring.push_back(ny * w + nx);
                    }
                }
            }
        }
        std::sort(ring.begin(), ring.end());
        next.clear();
        for (int index : ring) {
            const int cx = index % w;
            const int cy = index / w;
            int sum[3] = {0, 0, 0};
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx;
                    const int ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    // Only finished pixels count, so members of one ring do not influence each
                    // other and their order does not matter. At least one neighbour is finished,
                    // because the pixel was queued from one; count is thus never 0.
                    if (coloured[static_cast<std::size_t>(ny) * w + nx] == 1) {
                        const std::uint8_t* p = pixel(nx, ny);
                        sum[0] += p[0];
                        sum[1] += p[1];
                        sum[2] += p[2];
                        ++count;
                    }
                }
            }
            std::uint8_t* p = pixel(cx, cy);
            for (int c = 0; c < 3; ++c) {
                // Adding half the count rounds to nearest: neighbours 10 and 13 give (23 + 1) / 2
                // = 12. Alpha is not touched.
                p[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
            next.push_back(index);
        }
        // Marks change only after the whole ring has its colours; doing it in the loop above would
        // let early pixels feed later ones of the same ring.
        for (int index : next) {
            coloured[static_cast<std::size_t>(index)] = 1;
        }
        frontier.swap(next);
    }
}

void RgbaImage::blit(const RgbaImage& source, int x, int y, int extrude) {
    for (int sy = -extrude; sy < source.height_ + extrude; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= height_) {
            continue;
        }
        // Clamping is what repeats the edge: with a height of 2 and extrude 1, sy runs -1, 0, 1, 2
        // and reads rows 0, 0, 1, 1.
        const int clampedY = std::clamp(sy, 0, source.height_ - 1);
        for (int sx = -extrude; sx < source.width_ + extrude; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= width_) {
                continue;
            }
            const int clampedX = std::clamp(sx, 0, source.width_ - 1);
            // Overwrites all four channels without blending, so transparent source pixels also
            // replace what was there. Parts outside this picture were skipped above.
            std::memcpy(pixel(tx, ty), source.pixel(clampedX, clampedY), 4);
        }
    }
}

RgbaImage RgbaImage::crop(int x, int y, int width, int height) const {
    if (x < 0 || y < 0 || x + width > width_ || y + height > height_) {
        throw std::runtime_error("crop rectangle outside the picture");
    }
    // An empty rectangle can pass the check above, but the constructor rejects a zero width or
    // height.
    RgbaImage result(width, height);
    for (int row = 0; row < height; ++row) {
        std::memcpy(result.pixel(0, row), pixel(x, y + row), static_cast<std::size_t>(width) * 4);
    }
    return result;
}

}  // namespace sheetpack
