#pragma once
// AngelCode BMFont files (text, XML or binary): glyph metrics, kerning and page textures, and the layout of a UTF-8
// string into glyph quads (line width with word wrap, left/centre/right alignment). Metrics are in the
// font's pixels; layout works in points (pixels / the pages' content scale).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAlignment : uint8_t { Left, Center, Right };

struct BitmapFontGlyph {
    uint32_t id = 0;
    Rect rect;  // pixels in its page, top-left origin
    float xOffset = 0.f, yOffset = 0.f, xAdvance = 0.f;
    int page = 0;
};

// What a .fnt file says, before any texture is loaded.
struct BitmapFontData {
    std::string face;
    int size = 0;  // negative in files made with "match char height"
    float lineHeight = 0.f;
    float base = 0.f;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pageFiles;  // by page id
    std::unordered_map<uint32_t, BitmapFontGlyph> glyphs;
    std::unordered_map<uint64_t, float> kernings;  // (first << 32 | second) -> amount

    enum class Variant : uint8_t { Text, Xml, Binary };
    // By the first bytes: "BMF" binary, '<' XML, anything else text.
    static Variant variantOf(std::string_view bytes);
    // Any of the three variants into the same table. False (with *error) for a file without "common" or
    // chars, a glyph on a missing page, a binary version other than 3, or bytes that end inside a block.
    static bool parse(std::string_view bytes, BitmapFontData& out, std::string* error = nullptr);
    static bool parseText(std::string_view text, BitmapFontData& out, std::string* error = nullptr);
    static bool parseXml(std::string_view xml, BitmapFontData& out, std::string* error = nullptr);
    static bool parseBinary(std::string_view bytes, BitmapFontData& out, std::string* error = nullptr);
    float kerning(uint32_t first, uint32_t second) const;
};

// One glyph placed by layout: a quad in points (origin bottom-left of the text block, y up).
struct PlacedGlyph {
    const BitmapFontGlyph* glyph = nullptr;
    Rect quad;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Size size;  // points
    size_t lines = 0;
};

class BitmapFont : public Ref {
public:
    // The font file through the file utilities, its pages through the texture cache (next to the .fnt).
    // Fonts are kept by name: the same name gives the same font. Null (with *error) on failure.
    static BitmapFont* load(const std::string& fntName, std::string* error = nullptr);
    static void purgeCache();
    // A font from parsed data and its page textures (one per page, in page order). Autoreleased.
    static BitmapFont* create(BitmapFontData data, std::vector<Texture*> pages, std::string* error = nullptr);

    const BitmapFontData& data() const { return data_; }
    Texture* page(int index) const;
    size_t pageCount() const { return pages_.size(); }
    float lineHeight() const { return data_.lineHeight / scale_; }  // points
    float contentScale() const { return scale_; }

    // lineWidth in points, 0 for no wrapping; lines break at spaces, and a word wider than the line keeps a
    // line of its own. The size is the text's: the widest line by lines * lineHeight (an empty string is
    // one empty line high, zero wide); lines align within the widest.
    TextLayout layout(std::string_view utf8, float lineWidth = 0.f,
                      TextAlignment alignment = TextAlignment::Left) const;

    static std::u32string decodeUtf8(std::string_view utf8);

private:
    BitmapFont() = default;
    void indexAscii();
    const BitmapFontGlyph* glyphOf(char32_t c) const;
    float kerningOf(char32_t first, char32_t second) const;

    BitmapFontData data_;
    // The ASCII range looked up once: a label laid out again each frame (a counter) asks for every glyph
    // and every pair several times. Empty kerning when no ASCII pair kerns.
    static constexpr uint32_t kAscii = 128;
    std::array<const BitmapFontGlyph*, kAscii> asciiGlyphs_{};
    std::vector<float> asciiKerning_;
    std::vector<RefPtr<Texture>> pages_;
    float scale_ = 1.f;
};

}  // namespace engine
