// BMFont files in the binary variant from outside, straight to that reader: parsing and laying text out in
// the font must never crash.
#include <cstddef>
#include <cstdint>

#include "FontFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::BitmapFontData parsed;
    if (engine::BitmapFontData::parseBinary(bytes, parsed)) exerciseParsedFont(std::move(parsed), bytes);
    return 0;
}
