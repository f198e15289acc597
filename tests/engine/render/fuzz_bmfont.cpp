// BMFont files from outside, any variant by its first bytes: parsing and laying text out in the font
// must never crash.
#include <cstddef>
#include <cstdint>

#include "FontFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::BitmapFontData parsed;
    if (engine::BitmapFontData::parse(text, parsed)) exerciseParsedFont(std::move(parsed), text);
    return 0;
}
