#include "engine/render/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Page ids index a vector; a hostile file must not make it huge.
constexpr int64_t kMaxPages = 256;

struct Fields {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;
    std::string_view get(std::string_view key) const {
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return {};
    }
    int64_t number(std::string_view key, int64_t fallback = 0) const {
        std::string_view v = get(key);
        if (!v.empty() && v.front() == '+') v.remove_prefix(1);
        int64_t out = fallback;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        if (ec != std::errc() || ptr != v.data() + v.size()) return fallback;
        return out;
    }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

Fields splitLine(std::string_view line) {
    Fields f;
    size_t i = 0;
    auto skip = [&] {
        while (i < line.size() && isSpace(line[i])) ++i;
    };
    skip();
    size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    f.tag = line.substr(start, i - start);
    while (true) {
        skip();
        if (i >= line.size()) break;
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isSpace(line[i])) ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        skip();
        std::string_view value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            skip();
            if (i < line.size() && line[i] == '"') {
                size_t valueStart = ++i;
                while (i < line.size() && line[i] != '"') ++i;
                value = line.substr(valueStart, i - valueStart);
                if (i < line.size()) ++i;
            } else {
                size_t valueStart = i;
                while (i < line.size() && !isSpace(line[i])) ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        f.values.emplace_back(key, value);
    }
    return f;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Gray pages without alpha hold the glyphs in their brightness: white glyphs whose coverage is the alpha.
Image fontPageImage(Image image) {
    if (image.sourceHadAlpha() || !image.sourceWasGray()) return image;
    auto& px = image.pixels();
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

float BitmapFontData::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings.find((uint64_t(first) << 32) | second);
    return it == kernings.end() ? 0.f : it->second;
}

bool BitmapFontData::parse(std::string_view text, BitmapFontData& out, std::string* error) {
    out = BitmapFontData{};
    if (text.substr(0, 3) == "BMF") {
        setError(error, "binary BMFont files are not supported; export the font in the text format");
        return false;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool sawCommon = false;
    int64_t pageCount = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        Fields f = splitLine(text.substr(pos, end - pos));
        pos = end + 1;
        if (f.tag == "info") {
            out.face = std::string(f.get("face"));
            out.size = int(std::clamp<int64_t>(f.number("size"), -100000, 100000));
        } else if (f.tag == "common") {
            sawCommon = true;
            out.lineHeight = float(std::clamp<int64_t>(f.number("lineHeight"), 0, 100000));
            out.base = float(std::clamp<int64_t>(f.number("base"), -100000, 100000));
            out.scaleW = int(std::clamp<int64_t>(f.number("scaleW"), 0, 100000));
            out.scaleH = int(std::clamp<int64_t>(f.number("scaleH"), 0, 100000));
            pageCount = std::clamp<int64_t>(f.number("pages", 1), 0, kMaxPages);
        } else if (f.tag == "page") {
            int64_t id = f.number("id", -1);
            if (id < 0 || id >= kMaxPages) {
                setError(error, "page id out of range");
                return false;
            }
            if (out.pageFiles.size() <= size_t(id)) out.pageFiles.resize(size_t(id) + 1);
            out.pageFiles[size_t(id)] = std::string(f.get("file"));
        } else if (f.tag == "char") {
            int64_t id = f.number("id", -1);
            if (id < 0 || id > 0x10FFFF) continue;
            BitmapFontGlyph g;
            g.id = uint32_t(id);
            auto clampPx = [](int64_t v) { return float(std::clamp<int64_t>(v, -100000, 100000)); };
            g.rect = Rect(clampPx(f.number("x")), clampPx(f.number("y")), std::max(0.f, clampPx(f.number("width"))),
                          std::max(0.f, clampPx(f.number("height"))));
            g.xOffset = clampPx(f.number("xoffset"));
            g.yOffset = clampPx(f.number("yoffset"));
            g.xAdvance = clampPx(f.number("xadvance"));
            g.page = int(std::clamp<int64_t>(f.number("page"), -1, kMaxPages));
            out.glyphs[g.id] = g;
        } else if (f.tag == "kerning") {
            int64_t first = f.number("first", -1), second = f.number("second", -1);
            if (first < 0 || second < 0 || first > 0x10FFFF || second > 0x10FFFF) continue;
            out.kernings[(uint64_t(first) << 32) | uint64_t(second)] =
                float(std::clamp<int64_t>(f.number("amount"), -100000, 100000));
        }
    }
    if (!sawCommon) {
        setError(error, "not a BMFont text file: no \"common\" line");
        return false;
    }
    if (out.pageFiles.empty() || out.glyphs.empty()) {
        setError(error, "BMFont file has no pages or no chars");
        return false;
    }
    if (pageCount > 0 && out.pageFiles.size() < size_t(pageCount)) out.pageFiles.resize(size_t(pageCount));
    for (const auto& [id, g] : out.glyphs) {
        if (g.page < 0 || size_t(g.page) >= out.pageFiles.size() || out.pageFiles[size_t(g.page)].empty()) {
            setError(error, "char " + std::to_string(id) + " is on page " + std::to_string(g.page) +
                                ", which the file does not name");
            return false;
        }
    }
    return true;
}

BitmapFont* BitmapFont::create(BitmapFontData data, std::vector<Texture*> pages, std::string* error) {
    if (pages.size() < data.pageFiles.size() || pages.empty()) {
        setError(error, "a texture is needed for every page of the font");
        return nullptr;
    }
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
    return static_cast<BitmapFont*>(font->autorelease());
}

BitmapFont* BitmapFont::load(const std::string& fntName, std::string* error) {
    auto& cache = fontCache();
    if (auto it = cache.find(fntName); it != cache.end()) return it->second.get();
    auto text = FileUtils::getInstance().getStringFromFile(fntName);
    if (!text) {
        setError(error, "cannot read font " + fntName);
        return nullptr;
    }
    BitmapFontData data;
    std::string why;
    if (!BitmapFontData::parse(*text, data, &why)) {
        setError(error, fntName + ": " + why);
        return nullptr;
    }
    TextureCache& textures = TextureCache::shared();
    std::vector<Texture*> pages;
    for (const std::string& file : data.pageFiles) {
        std::string name = directoryOf(fntName) + file;
        Texture* texture = textures.get(name);
        if (!texture) {
            const auto bytes = FileUtils::getInstance().getDataFromFile(name, &why);
            Image image;
            if (!bytes || !Image::decodePng(*bytes, image, &why)) {
                setError(error, fntName + ": page " + name + ": " + why);
                return nullptr;
            }
            texture = Texture::createFromImage(fontPageImage(std::move(image)), name, textures.contentScale(), &why);
            if (!texture) {
                setError(error, fntName + ": page " + name + ": " + why);
                return nullptr;
            }
            textures.add(name, texture);
        }
        pages.push_back(texture);
    }
    BitmapFont* font = create(std::move(data), std::move(pages), error);
    if (font) cache[fntName] = font;
    return font;
}

void BitmapFont::purgeCache() { fontCache().clear(); }

Texture* BitmapFont::page(int index) const {
    if (index < 0 || size_t(index) >= pages_.size()) return nullptr;
    return pages_[size_t(index)].get();
}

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
            cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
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
    const float wrapWidth = lineWidth > 0.f ? lineWidth : 0.f;

    auto glyphOf = [&](char32_t c) -> const BitmapFontGlyph* {
        auto it = data_.glyphs.find(uint32_t(c));
        return it == data_.glyphs.end() ? nullptr : &it->second;
    };
    auto advanceOf = [&](char32_t c) {
        if (const auto* g = glyphOf(c)) return g->xAdvance / s;
        // A font without a space glyph still separates words.
        return c == U' ' ? lineHeightPt * 0.25f : 0.f;
    };

    // Break into lines of code points, wrapping at spaces (or inside a word wider than the line). The pen
    // is carried along, so that every code point is measured a bounded number of times.
    struct Pen {
        float x = 0.f, right = 0.f;
        char32_t prev = 0;
        float width() const { return std::max(x, right); }
    };
    auto advance = [&](Pen p, char32_t c) {
        if (p.prev) p.x += data_.kerning(p.prev, c) / s;
        if (const auto* g = glyphOf(c); g && g->rect.size.width > 0.f)
            p.right = std::max(p.right, p.x + (g->xOffset + g->rect.size.width) / s);
        p.x += advanceOf(c);
        p.prev = c;
        return p;
    };
    auto extend = [&](Pen p, std::u32string_view run) {
        for (char32_t c : run) p = advance(p, c);
        return p;
    };
    auto measure = [&](std::u32string_view line) { return extend(Pen{}, line).width(); };
    auto trimRight = [](std::u32string& line) {
        while (!line.empty() && line.back() == U' ') line.pop_back();
    };
    std::vector<std::u32string> lines;
    const std::u32string_view all(text);
    size_t start = 0;
    while (true) {
        size_t nl = all.find(U'\n', start);
        std::u32string_view paragraph = all.substr(start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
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
                Pen candidate = extend(current.empty() ? pen : advance(pen, U' '), word);
                if (candidate.width() <= wrapWidth || (current.empty() && word.empty())) {
                    if (!current.empty()) current += U' ';
                    current += word;
                    pen = candidate;
                } else if (Pen alone = extend(Pen{}, word); !current.empty() && alone.width() <= wrapWidth) {
                    trimRight(current);
                    lines.push_back(std::move(current));
                    current.assign(word);
                    pen = alone;
                } else {
                    // A word wider than the line keeps a line of its own and runs past the width:
                    // counters and names read whole, never split between letters.
                    if (!current.empty()) {
                        trimRight(current);
                        lines.push_back(std::move(current));
                    }
                    current.assign(word);
                    pen = alone;
                }
                i = wordEnd + 1;
            }
            trimRight(current);
            lines.push_back(std::move(current));
        }
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }

    TextLayout out;
    out.lines = lines.size();
    float widest = 0.f;
    std::vector<float> widths;
    for (const auto& line : lines) {
        widths.push_back(measure(line));
        widest = std::max(widest, widths.back());
    }
    // The text's own size: layouts place labels by the width their words take, not by the wrap width.
    out.size = Size(widest, lineHeightPt * float(lines.size()));
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = 0.f;
        if (alignment == TextAlignment::Center) x = (out.size.width - widths[li]) * 0.5f;
        else if (alignment == TextAlignment::Right) x = out.size.width - widths[li];
        const float top = out.size.height - lineHeightPt * float(li);
        char32_t prev = 0;
        for (char32_t c : lines[li]) {
            if (prev) x += data_.kerning(prev, c) / s;
            if (const auto* g = glyphOf(c); g && g->rect.size.width > 0.f && g->rect.size.height > 0.f) {
                float w = g->rect.size.width / s, h = g->rect.size.height / s;
                out.glyphs.push_back({g, Rect(x + g->xOffset / s, top - g->yOffset / s - h, w, h)});
            }
            x += advanceOf(c);
            prev = c;
        }
    }
    return out;
}

}  // namespace engine
