// The images inside particle files come from outside: gzip or zlib data, TIFF (through libtiff) or PNG.
// Any bytes must decode or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/internal/EmbeddedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (engine::decodeImageBytes(std::span<const uint8_t>(data, size), image)) {
        // A decoded image is whole: its pixel buffer matches its size.
        if (image.pixels().size() != size_t(image.width()) * size_t(image.height()) * 4) __builtin_trap();
    }
    return 0;
}
