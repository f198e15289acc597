/*
 * Decodes an image held as bytes or as base64 text, choosing the PNG or TIFF decoder by content.
 * Text is turned into bytes and then takes the same path as raw bytes. Failures return false, and
 * error may be null.
 */
#include "engine/render/internal/EmbeddedImage.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/internal/Base64.h"
#include "engine/render/internal/Inflate.h"
#include "engine/render/internal/TiffImage.h"

namespace engine {
namespace {

bool isPng(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first because std::equal reads eight bytes.
    return b.size() >= 8 && std::equal(std::begin(kSignature), std::end(kSignature), b.begin());
}

}  // namespace

bool decodeEmbeddedImage(std::string_view base64Text, Image& out, std::string* error) {
    auto raw = decodeBase64(base64Text);
    if (!raw) {
        if (error) *error = "embedded image is not valid base64";
        return false;
    }
    return decodeImageBytes(*raw, out, error);
}

bool decodeImageBytes(std::span<const uint8_t> bytes, Image& out, std::string* error) {
    std::vector<uint8_t> inflated;
    // Unpacking happens once, so data compressed twice ends as "neither PNG nor TIFF".
    if (!isPng(bytes) && !isTiff(bytes) && isGzipOrZlib(bytes)) {
        auto unpacked = inflateGzipOrZlib(bytes, kMaxEmbeddedImageBytes);
        if (!unpacked) {
            if (error) *error = "embedded image: damaged or oversized compressed data";
            return false;
        }
        // The buffer is declared outside this block because bytes points into it until decoding is
        // done.
        inflated = std::move(*unpacked);
        bytes = inflated;
    }
    if (isPng(bytes)) return Image::decodePng(bytes, out, error);
    if (isTiff(bytes)) return decodeTiff(bytes, out, error);
    if (error) *error = "embedded image is neither PNG nor TIFF";
    return false;
}

}  // namespace engine
