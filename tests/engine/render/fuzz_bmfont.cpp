// BMFont text files from outside: parsing and laying text out in the font must never crash, and every
// placed glyph must come from the font's pages.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/BitmapFont.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    BitmapFontData parsed;
    if (!BitmapFontData::parse(text, parsed)) return 0;
    static RefPtr<Texture> page = Texture::createFromPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4), "page");
    std::vector<Texture*> pages(parsed.pageFiles.size(), page.get());
    RefPtr<BitmapFont> font = BitmapFont::create(std::move(parsed), pages);
    if (!font) return 0;
    // The file's own bytes as text exercise odd UTF-8 and long words; a narrow width forces wrapping.
    std::string_view sample = text.substr(0, 512);
    for (float width : {0.f, 7.f, 100.f}) {
        TextLayout layout = font->layout(sample, width, TextAlignment::Center);
        for (const PlacedGlyph& g : layout.glyphs)
            if (g.glyph->page < 0 || size_t(g.glyph->page) >= font->pageCount()) __builtin_trap();
    }
    font->layout("Hello, \xC5\x82\xC3\xB3" "d\xC5\xBA world\n\xF0\x9F\x98\x80", 30.f, TextAlignment::Right);
    AutoreleasePool::current().drain();
    return 0;
}
