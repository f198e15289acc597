#pragma once
// What every font fuzz target does with a font once its reader accepted the bytes: make it and lay text
// out in it; every placed glyph must come from the font's pages.
#include <string_view>
#include <vector>

#include "engine/render/BitmapFont.h"

inline void exerciseParsedFont(engine::BitmapFontData parsed, std::string_view text) {
    using namespace engine;
    static RefPtr<Texture> page = Texture::createFromPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4), "page");
    std::vector<Texture*> pages(parsed.pageFiles.size(), page.get());
    RefPtr<BitmapFont> font = BitmapFont::create(std::move(parsed), pages);
    if (!font) return;
    // The file's own bytes as text exercise odd UTF-8 and long words; a narrow width forces wrapping.
    std::string_view sample = text.substr(0, 512);
    for (float width : {0.f, 7.f, 100.f}) {
        TextLayout layout = font->layout(sample, width, TextAlignment::Center);
        for (const PlacedGlyph& g : layout.glyphs)
            if (g.glyph->page < 0 || size_t(g.glyph->page) >= font->pageCount()) __builtin_trap();
    }
    font->layout(
        "Hello, \xC5\x82\xC3\xB3"
        "d\xC5\xBA world\n\xF0\x9F\x98\x80",
        30.f, TextAlignment::Right);
    AutoreleasePool::current().drain();
}
