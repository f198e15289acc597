/*
 * Loads bitmap fonts and turns UTF-8 text into placed glyph quads. load() parses the font file,
 * finds or decodes each page texture and hands both to create(), which builds the font and its
 * ASCII tables; the result stays in a process-wide map until purgeCache(). layout() decodes the
 * text, splits it into lines, measures them to find the widest and then places the quads, because
 * alignment depends on that width. Metrics stay in pixels and are divided by the content scale of
 * the first page.
 */
#include "engine/render/BitmapFont.h"

#include <algorithm>
#include <cmath>

#include "engine/io/AssetFailures.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Keeps the slash so that a file name can be appended: "fonts/a.fnt" gives "fonts/", a bare
// "a.fnt" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Gray pages without alpha hold the glyphs in their brightness: white glyphs whose coverage is the alpha.
Image fontPageImage(Image image) {
    if (image.sourceHadAlpha() || !image.sourceWasGray()) return image;
    auto& px = image.pixels();
    // Four values per pixel: gray 80, 80, 80, 255 becomes 255, 255, 255, 80. The alpha has to be
    // taken before the first value is overwritten.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i + 3] = px[i];
        px[i] = px[i + 1] = px[i + 2] = 255;
    }
    return image;
}

std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

}  // namespace

BitmapFont* BitmapFont::create(BitmapFontData data, std::vector<Texture*> pages, std::string* error) {
    // Surplus textures are accepted and kept. An empty list is refused even if the data names no
    // pages, since the scale is read from the first one.
    if (pages.size() < data.pageFiles.size() || pages.empty()) {
        setError(error, "a texture is needed for every page of the font");
        return nullptr;
    }
    // Checked before the font is allocated, so a refusal leaves nothing to release.
    for (Texture* t : pages) {
        if (!t) {
            setError(error, "missing page texture");
            return nullptr;
        }
    }
    auto* font = new BitmapFont();
    font->data_ = std::move(data);
    for (Texture* t : pages) font->pages_.emplace_back(t);
    font->scale_ = pages.front()->contentScale();
    // Has to follow the move into data_, because the table keeps pointers to the glyphs inside
    // that map.
    font->indexAscii();
    return static_cast<BitmapFont*>(font->autorelease());
}

void BitmapFont::indexAscii() {
    for (const auto& [id, glyph] : data_.glyphs)
        if (id < kAscii) asciiGlyphs_[id] = &glyph;
    for (const auto& [pair, amount] : data_.kernings) {
        // Unpacks the key: 'A' before 'V' is stored under 65 << 32 | 86 and lands at index 65 *
        // 128 + 86 = 8406.
        const uint64_t first = pair >> 32, second = pair & 0xffffffffu;
        if (first >= kAscii || second >= kAscii) continue;
        // The 16384 entries are allocated at the first ASCII pair found; a table left empty makes
        // kerningOf() answer 0 for ASCII pairs.
        if (asciiKerning_.empty()) asciiKerning_.assign(kAscii * kAscii, 0.f);
        asciiKerning_[first * kAscii + second] = amount;
    }
}

const BitmapFontGlyph* BitmapFont::glyphOf(char32_t c) const {
    // A null entry means the font has no such glyph, the same answer a failed map lookup gives
    // below.
    if (c < kAscii) return asciiGlyphs_[c];
    auto it = data_.glyphs.find(uint32_t(c));
    return it == data_.glyphs.end() ? nullptr : &it->second;
}

float BitmapFont::kerningOf(char32_t first, char32_t second) const {
    if (first < kAscii && second < kAscii) return asciiKerning_.empty() ? 0.f : asciiKerning_[first * kAscii + second];
    return data_.kerning(first, second);
}

BitmapFont* BitmapFont::load(const std::string& fntName, std::string* error) {
    // Every way this fails names a packaged file: noted for the message if the game has to stop.
    const auto setError = [](std::string* out, const std::string& file, const std::string& why, std::string text) {
        noteAssetFailure(file, why);
        if (out) *out = std::move(text);
    };
    auto& cache = fontCache();
    // The pointer is borrowed from the cache: after purgeCache() the font survives only if someone
    // else holds a reference.
    if (auto it = cache.find(fntName); it != cache.end()) return it->second.get();
    auto text = FileUtils::getInstance().getStringFromFile(fntName);
    if (!text) {
        setError(error, fntName, "cannot be read", "cannot read font " + fntName);
        return nullptr;
    }
    BitmapFontData data;
    std::string why;
    if (!BitmapFontData::parse(*text, data, &why)) {
        setError(error, fntName, why, fntName + ": " + why);
        return nullptr;
    }
    TextureCache& textures = TextureCache::shared();
    std::vector<Texture*> pages;
    for (const std::string& file : data.pageFiles) {
        std::string name = directoryOf(fntName) + file;
        // A texture already cached under this name is used as it is, without the gray-to-alpha
        // step below.
        Texture* texture = textures.get(name);
        if (!texture) {
            const auto bytes = FileUtils::getInstance().getDataFromFile(name, &why);
            Image image;
            // The order matters: bytes may be dereferenced only once the read has succeeded.
            if (!bytes || !Image::decodePng(*bytes, image, &why)) {
                setError(error, name, why, fntName + ": page " + name + ": " + why);
                return nullptr;
            }
            texture = Texture::createFromImage(fontPageImage(std::move(image)), name, textures.contentScale(), &why);
            if (!texture) {
                setError(error, name, why, fntName + ": page " + name + ": " + why);
                return nullptr;
            }
            // Stays in the cache even if a later page makes this load fail.
            textures.add(name, texture);
        }
        pages.push_back(texture);
    }
    BitmapFont* font = create(std::move(data), std::move(pages), error);
    // This reference keeps the font alive after the autorelease pool lets go of it. Failures are
    // not stored, so a later call tries again.
    if (font) cache[fntName] = font;
    return font;
}

void BitmapFont::purgeCache() { fontCache().clear(); }

Texture* BitmapFont::page(int index) const {
    if (index < 0 || size_t(index) >= pages_.size()) return nullptr;
    return pages_[size_t(index)].get();
}

// Bad input does not stop decoding. A byte that begins no complete sequence becomes U+FFFD and
// decoding resumes at the next byte, so C3 41 gives U+FFFD and then 'A'.
std::u32string BitmapFont::decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = uint8_t(s[i]);
        uint32_t cp = 0;
        size_t extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (uint8_t(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 2, then 2 * 64 + 2 = 130, then
            // 130 * 64 + 44 = 8364, which is U+20AC.
            cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The smallest code point for each count of continuation bytes, to reject overlong forms:
        // C0 80 decodes to 0, below 0x80. Such a sequence is consumed whole and gives one U+FFFD,
        // not one per byte.
        static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

TextLayout BitmapFont::layout(std::string_view utf8, float lineWidth, TextAlignment alignment) const {
    const std::u32string text = decodeUtf8(utf8);
    const float s = scale_;
    const float lineHeightPt = data_.lineHeight / s;
    // A negative width means no wrapping, just as 0 does.
    const float wrapWidth = lineWidth > 0.f ? lineWidth : 0.f;

    auto advanceOf = [&](char32_t c) {
        if (const auto* g = glyphOf(c)) return g->xAdvance / s;
        // A font without a space glyph still separates words.
        return c == U' ' ? lineHeightPt * 0.25f : 0.f;
    };

    // Break into lines of code points, wrapping at spaces (or inside a word wider than the line). The pen
    // is carried along, so that every code point is measured a bounded number of times.
    struct Pen {
        // x is where the next glyph starts, right the furthest edge drawn so far. With advance 10,
        // offset 1 and glyph width 12 at scale 1, x is 10 but right is 13, so the width is 13. A
        // prev of 0 means no kerning before the first character.
        float x = 0.f, right = 0.f;
        char32_t prev = 0;
        float width() const { return std::max(x, right); }
    };
    auto advance = [&](Pen p, char32_t c) {
        if (p.prev) p.x += kerningOf(p.prev, c) / s;
        if (const auto* g = glyphOf(c); g && g->rect.size.width > 0.f)
            p.right = std::max(p.right, p.x + (g->xOffset + g->rect.size.width) / s);
        p.x += advanceOf(c);
        p.prev = c;
        return p;
    };
    // Takes the pen by value, so a word can be tried on the line and dropped again without undoing
    // anything.
    auto extend = [&](Pen p, std::u32string_view run) {
        for (char32_t c : run) p = advance(p, c);
        return p;
    };
    auto measure = [&](std::u32string_view line) { return extend(Pen{}, line).width(); };
    auto trimRight = [](std::u32string& line) {
        while (!line.empty() && line.back() == U' ') line.pop_back();
    };
    // Without wrapping a line is a stretch of the text as it stands; wrapped lines are built word by word.
    std::vector<std::u32string> wrapped;
    std::vector<std::u32string_view> lines;
    const std::u32string_view all(text);
    size_t start = 0;
    while (true) {
        // Every newline ends a line, so "a\n" gives two lines, the second empty.
        size_t nl = all.find(U'\n', start);
        std::u32string_view paragraph = all.substr(
            start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
        if (wrapWidth <= 0.f) {
            lines.emplace_back(paragraph);
        } else {
            std::u32string current;
            Pen pen;
            size_t i = 0;
            while (i < paragraph.size()) {
                size_t wordEnd = paragraph.find(U' ', i);
                if (wordEnd == std::u32string_view::npos) wordEnd = paragraph.size();
                std::u32string_view word = paragraph.substr(i, wordEnd - i);
                // With 10 points per character, no kerning and a width of 75, "one two six" goes:
                // "one two" is 70 and fits, adding " six" makes 110, so "one two" is stored and
                // "six" starts the next line with its own pen.
                Pen candidate = extend(current.empty() ? pen : advance(pen, U' '), word);
                if (candidate.width() <= wrapWidth || (current.empty() && word.empty())) {
                    // An empty word comes from a leading or doubled space. On an empty line it
                    // adds nothing, so leading spaces vanish when wrapping; within a line it keeps
                    // the extra space.
                    if (!current.empty()) current += U' ';
                    current += word;
                    pen = candidate;
                } else if (Pen alone = extend(Pen{}, word); !current.empty() && alone.width() <= wrapWidth) {
                    trimRight(current);
                    wrapped.push_back(std::move(current));
                    // assign() also gives the moved-from string a definite value again.
                    current.assign(word);
                    pen = alone;
                } else {
                    // A word wider than the line keeps a line of its own and runs past the width:
                    // counters and names read whole, never split between letters.
                    if (!current.empty()) {
                        trimRight(current);
                        wrapped.push_back(std::move(current));
                    }
                    current.assign(word);
                    pen = alone;
                }
                i = wordEnd + 1;
            }
            trimRight(current);
            // Stored even when empty, so a blank paragraph keeps its line.
            wrapped.push_back(std::move(current));
        }
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }
    // The views are taken after the loop, because a growing vector moves its strings and could
    // leave earlier views dangling.
    if (wrapWidth > 0.f) lines.assign(wrapped.begin(), wrapped.end());

    TextLayout out;
    out.lines = lines.size();
    float widest = 0.f;
    std::vector<float> widths;
    widths.reserve(lines.size());
    out.glyphs.reserve(text.size());
    for (const auto& line : lines) {
        // Wrapped lines have lost their trailing spaces by now; unwrapped ones keep theirs and
        // count them in the width.
        widths.push_back(measure(line));
        widest = std::max(widest, widths.back());
    }
    // The text's own size: layouts place labels by the width their words take, not by the wrap width.
    out.size = Size(widest, lineHeightPt * float(lines.size()));
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = 0.f;
        // Under a widest line of 50, a line of 30 starts at 10 when centred and at 20 when set to
        // the right.
        if (alignment == TextAlignment::Center) x = (out.size.width - widths[li]) * 0.5f;
        else if (alignment == TextAlignment::Right) x = out.size.width - widths[li];
        // y grows upward, so lines are placed from the top down: two lines of 20 points have their
        // tops at 40 and 20.
        const float top = out.size.height - lineHeightPt * float(li);
        char32_t prev = 0;
        for (char32_t c : lines[li]) {
            // The pen has to move here exactly as in advance(), or the quads would not fit the
            // widths measured above.
            if (prev) x += kerningOf(prev, c) / s;
            if (const auto* g = glyphOf(c); g && g->rect.size.width > 0.f && g->rect.size.height > 0.f) {
                float w = g->rect.size.width / s, h = g->rect.size.height / s;
                // yOffset runs down from the line's top, while the quad starts at its lower edge:
                // top 40, offset 3 and height 10 give y = 27. The glyph pointer leads into this
                // font's data, so a layout must not outlive the font.
                out.glyphs.push_back({g, Rect(x + g->xOffset / s, top - g->yOffset / s - h, w, h)});
            }
            x += advanceOf(c);
            prev = c;
        }
    }
    return out;
}

}  // namespace engine
