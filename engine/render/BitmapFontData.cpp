/*
 * Reads a font description in one of three encodings into a single BitmapFontData. parse() picks a
 * reader by the first bytes; the text and XML readers pass Fields records through apply() to a
 * Builder, the binary one calls the Builder directly. The Builder clears the output when it is
 * made and writes into it as records arrive, so a failed parse can leave partial data there.
 * finish() has to come last, because a char's page can be checked only when the page names are
 * known, whatever the order of the blocks.
 */
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/render/BitmapFont.h"

// The three variants the font tools write (text, XML, binary version 3) carry the same blocks: info,
// common, pages, chars and kernings. Text and XML name their fields alike, so both become the same
// tag-plus-fields records; binary fills the same builder from its fixed layouts. One set of range checks
// and one validation then apply to all three.

namespace engine {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Page ids index a vector; a hostile file must not make it huge.
constexpr int64_t kMaxPages = 256;
// Keeps values well inside what int holds and what float holds exactly (whole numbers up to
// 16777216), so the narrowing casts below lose nothing.
constexpr int64_t kMaxPixels = 100000;

int64_t clampPx(int64_t v) { return std::clamp<int64_t>(v, -kMaxPixels, kMaxPixels); }

class Builder {
public:
    // Keeps a reference, so the output has to outlive the builder.
    explicit Builder(BitmapFontData& out) : out_(out) { out_ = BitmapFontData{}; }

    void info(std::string_view face, int64_t size) {
        out_.face = std::string(face);
        out_.size = int(clampPx(size));
    }
    void common(int64_t lineHeight, int64_t base, int64_t scaleW, int64_t scaleH, int64_t pages) {
        sawCommon_ = true;
        out_.lineHeight = float(std::clamp<int64_t>(lineHeight, 0, kMaxPixels));
        out_.base = float(clampPx(base));
        out_.scaleW = int(std::clamp<int64_t>(scaleW, 0, kMaxPixels));
        out_.scaleH = int(std::clamp<int64_t>(scaleH, 0, kMaxPixels));
        // A lower bound for the page list: finish() may lengthen the list to this count but does
        // not shorten it.
        pageCount_ = std::clamp<int64_t>(pages, 0, kMaxPages);
    }
    bool page(int64_t id, std::string_view file, std::string* error) {
        if (id < 0 || id >= kMaxPages) {
            setError(error, "page id out of range");
            return false;
        }
        // Ids may come in any order: page 2 arriving first makes a list of three, with 0 and 1
        // empty until they are named.
        if (out_.pageFiles.size() <= size_t(id)) out_.pageFiles.resize(size_t(id) + 1);
        out_.pageFiles[size_t(id)] = std::string(file);
        return true;
    }
    void glyph(int64_t id, int64_t x, int64_t y, int64_t width, int64_t height, int64_t xOffset, int64_t yOffset,
               int64_t xAdvance, int64_t page) {
        // Dropped without failing the parse. This also catches the -1 that apply() passes for a
        // char without a readable id.
        if (id < 0 || id > 0x10FFFF) return;
        BitmapFontGlyph g;
        g.id = uint32_t(id);
        g.rect = Rect(float(clampPx(x)), float(clampPx(y)), float(std::max<int64_t>(0, clampPx(width))),
                      float(std::max<int64_t>(0, clampPx(height))));
        g.xOffset = float(clampPx(xOffset));
        g.yOffset = float(clampPx(yOffset));
        g.xAdvance = float(clampPx(xAdvance));
        // Pages out of range end up as -1 or 256. finish() refuses both, since the list holds at
        // most 256 entries, numbered 0 to 255.
        g.page = int(std::clamp<int64_t>(page, -1, kMaxPages));
        // A repeated id replaces the earlier glyph.
        out_.glyphs[g.id] = g;
    }
    void kerning(int64_t first, int64_t second, int64_t amount) {
        if (first < 0 || second < 0 || first > 0x10FFFF || second > 0x10FFFF) return;
        out_.kernings[(uint64_t(first) << 32) | uint64_t(second)] = float(clampPx(amount));
    }

    // Validates what single records could not. Success means there is at least one page and one
    // glyph, and each glyph's page has a file name.
    bool finish(std::string* error) {
        if (!sawCommon_) {
            setError(error, "not a BMFont file: no \"common\" block");
            return false;
        }
        if (out_.pageFiles.empty() || out_.glyphs.empty()) {
            setError(error, "BMFont file has no pages or no chars");
            return false;
        }
        // A file that declares three pages but names one gets two empty entries, and a glyph on
        // either of those fails the empty() test below.
        if (pageCount_ > 0 && out_.pageFiles.size() < size_t(pageCount_)) out_.pageFiles.resize(size_t(pageCount_));
        // The map has no fixed order, so with several bad chars the one named in the error can
        // differ.
        for (const auto& [id, g] : out_.glyphs) {
            if (g.page < 0 || size_t(g.page) >= out_.pageFiles.size() || out_.pageFiles[size_t(g.page)].empty()) {
                setError(error, "char " + std::to_string(id) + " is on page " + std::to_string(g.page) +
                                    ", which the file does not name");
                return false;
            }
        }
        return true;
    }

private:
    BitmapFontData& out_;
    bool sawCommon_ = false;
    int64_t pageCount_ = 0;
};

// One record of the text or XML variant: the line's first word or the element's name, and its fields.
struct Fields {
    // These are views into the text line or into strings the XML document owns, so a record must
    // not outlive its source.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;
    std::string_view get(std::string_view key) const {
        // The first field of that name wins, and a missing field looks the same as an empty one.
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return {};
    }
    // The whole value has to be a whole number: "12" gives 12, while "12px", "1.5", an empty value
    // and a missing field give the fallback.
    int64_t number(std::string_view key, int64_t fallback = 0) const {
        std::string_view v = get(key);
        // from_chars accepts a minus sign but no plus, so "+3" would otherwise read as the
        // fallback.
        if (!v.empty() && v.front() == '+') v.remove_prefix(1);
        int64_t out = fallback;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        // The error code covers missing digits and overflow, the pointer test covers characters
        // left over after the number.
        if (ec != std::errc() || ptr != v.data() + v.size()) return fallback;
        return out;
    }
};

// Unknown tags are accepted without effect, which lets the "chars" and "kernings" count lines of
// the text variant pass. A bad page id is the one thing that fails here.
bool apply(const Fields& f, Builder& b, std::string* error) {
    if (f.tag == "info") {
        b.info(f.get("face"), f.number("size"));
    } else if (f.tag == "common") {
        b.common(f.number("lineHeight"), f.number("base"), f.number("scaleW"), f.number("scaleH"),
                 f.number("pages", 1));
    } else if (f.tag == "page") {
        // Ids default to -1 and not 0, so a record without one cannot overwrite entry 0: a page
        // then fails the parse, a char or kerning pair is dropped.
        return b.page(f.number("id", -1), f.get("file"), error);
    } else if (f.tag == "char") {
        b.glyph(f.number("id", -1), f.number("x"), f.number("y"), f.number("width"), f.number("height"),
                f.number("xoffset"), f.number("yoffset"), f.number("xadvance"), f.number("page"));
    } else if (f.tag == "kerning") {
        b.kerning(f.number("first", -1), f.number("second", -1), f.number("amount"));
    }
    return true;
}

// The newline is absent because parseText() splits on it; '\r' is included so that CRLF files
// leave nothing on the last value.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line page id=0 file="my font.png" gives the tag "page" and the fields id = 0 and file = my
// font.png; quotes are what allow spaces in a value.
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
        // Each pass consumes at least one character, a stray '=' included, so the loop ends on
        // malformed lines too.
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isSpace(line[i])) ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        // Blanks around '=' are allowed, so "x = 3" reads like "x=3". A word with no '=' after it
        // becomes a key with an empty value.
        skip();
        std::string_view value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            skip();
            if (i < line.size() && line[i] == '"') {
                size_t valueStart = ++i;
                while (i < line.size() && line[i] != '"') ++i;
                value = line.substr(valueStart, i - valueStart);
                // Steps over the closing quote. Without one, the value has already taken the rest
                // of the line.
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

// Left in place, the byte order mark would stick to the first word, and a tag such as "info" would
// not be recognised.
std::string_view withoutBom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// Little-endian fields of the binary variant, read without ever running past the block.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // The subtraction must not wrap, so pos_ may never pass the end: callers test has() or
    // remaining() before they read.
    bool has(size_t n) const { return bytes_.size() - pos_ >= n; }
    size_t remaining() const { return bytes_.size() - pos_; }
    // Reads without a check of its own, so has(width) comes first; width is at most 4. The low
    // byte comes first: 2C 01 gives 0x012C, or 300.
    uint32_t u(size_t width) {
        uint32_t v = 0;
        for (size_t k = 0; k < width; ++k) v |= uint32_t(uint8_t(bytes_[pos_ + k])) << (8 * k);
        pos_ += width;
        return v;
    }
    // The cast through int16_t brings the sign back: bytes FE FF are 65534 unsigned and -2 here.
    int32_t s16() { return int16_t(uint16_t(u(2))); }
    std::string_view take(size_t n) {
        std::string_view out = bytes_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    // A NUL-terminated string, or the rest when no NUL follows.
    std::string_view cString() {
        std::string_view rest = bytes_.substr(pos_);
        size_t nul = rest.find('\0');
        std::string_view out = rest.substr(0, nul);
        // Without a NUL the position goes to the end; npos + 1 would wrap to 0 and leave it where
        // it was.
        pos_ += nul == std::string_view::npos ? rest.size() : nul + 1;
        return out;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace

float BitmapFontData::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings.find((uint64_t(first) << 32) | second);
    return it == kernings.end() ? 0.f : it->second;
}

// Blanks and a byte order mark may precede the '<' of XML, but "BMF" has to be the very first
// bytes.
BitmapFontData::Variant BitmapFontData::variantOf(std::string_view bytes) {
    if (bytes.substr(0, 3) == "BMF") return Variant::Binary;
    std::string_view text = withoutBom(bytes);
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '<') return Variant::Xml;
    return Variant::Text;
}

bool BitmapFontData::parse(std::string_view bytes, BitmapFontData& out, std::string* error) {
    switch (variantOf(bytes)) {
        case Variant::Binary: return parseBinary(bytes, out, error);
        case Variant::Xml: return parseXml(bytes, out, error);
        case Variant::Text: break;
    }
    return parseText(bytes, out, error);
}

bool BitmapFontData::parseText(std::string_view text, BitmapFontData& out, std::string* error) {
    Builder b(out);
    text = withoutBom(text);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its newline; pos then moves past the end and stops the loop.
        if (end == std::string_view::npos) end = text.size();
        if (!apply(splitLine(text.substr(pos, end - pos)), b, error)) return false;
        pos = end + 1;
    }
    return b.finish(error);
}

bool BitmapFontData::parseXml(std::string_view xml, BitmapFontData& out, std::string* error) {
    Builder b(out);
    pugi::xml_document doc;
    // The encoding is stated, so pugixml does not guess it from the bytes. It works on its own
    // copy, and the views in each record point into doc.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        setError(error, std::string("not readable XML: ") + parsed.description());
        return false;
    }
    pugi::xml_node font = doc.child("font");
    if (!font) {
        setError(error, "not a BMFont XML file: no <font> element");
        return false;
    }
    // Blocks sit directly under <font>; pages, chars and kernings one level deeper in their lists.
    auto record = [&](pugi::xml_node node) {
        Fields f;
        f.tag = node.name();
        for (pugi::xml_attribute a : node.attributes()) f.values.emplace_back(a.name(), a.value());
        return apply(f, b, error);
    };
    for (pugi::xml_node node : font.children()) {
        if (node.type() != pugi::node_element) continue;
        // List elements such as <chars> pass through here as well, without effect, before their
        // children are recorded.
        if (!record(node)) return false;
        for (pugi::xml_node item : node.children())
            if (item.type() == pugi::node_element && !record(item)) return false;
    }
    return b.finish(error);
}

bool BitmapFontData::parseBinary(std::string_view bytes, BitmapFontData& out, std::string* error) {
    Builder b(out);
    if (bytes.size() < 4 || bytes.substr(0, 3) != "BMF") {
        setError(error, "not a binary BMFont file");
        return false;
    }
    if (uint8_t(bytes[3]) != 3) {
        setError(error, "binary BMFont version " + std::to_string(uint8_t(bytes[3])) +
                            " is not supported; the font tools write version 3");
        return false;
    }
    Reader file(bytes.substr(4));
    int64_t pages = 0;
    while (file.remaining() > 0) {
        // A block header is one byte of type and four of size.
        if (!file.has(5)) {
            setError(error, "binary BMFont file ends inside a block header");
            return false;
        }
        // Declarators in one declaration are evaluated left to right, so type is read before size.
        // As arguments of one call these reads would have no fixed order; the fields below rely on
        // the same rule.
        const uint32_t type = file.u(1), size = file.u(4);
        if (!file.has(size)) {
            setError(error, "binary BMFont block " + std::to_string(type) + " runs past the end of the file");
            return false;
        }
        // A reader of its own for each block: whatever a case leaves unread is dropped, and the
        // next pass starts at the next header.
        Reader block(file.take(size));
        switch (type) {
            case 1:  // info: size, flags, charset, stretchH, aa, padding x4, spacing x2, outline, then the face
                // Two bytes of size and the twelve skipped below. A shorter info block is ignored,
                // while a short common block fails the parse.
                if (block.has(14)) {
                    int32_t fontSize = block.s16();
                    block.take(12);
                    b.info(block.cString(), fontSize);
                }
                break;
            case 2:  // common: lineHeight, base, scaleW, scaleH, pages, flags, four channels
                if (!block.has(10)) {
                    setError(error, "binary BMFont common block is too short");
                    return false;
                }
                {
                    uint32_t lineHeight = block.u(2), base = block.u(2), scaleW = block.u(2), scaleH = block.u(2);
                    pages = block.u(2);
                    b.common(lineHeight, base, scaleW, scaleH, pages);
                }
                break;
            case 3:  // pages: NUL-terminated names one after the other
                // The names carry no ids, so a name's position in the block is its page id. A
                // 257th name makes page() fail.
                for (int64_t id = 0; block.remaining() > 0; ++id)
                    if (!b.page(id, block.cString(), error)) return false;
                break;
            case 4:  // chars: 20 bytes each
                // One pass must consume exactly 20 bytes: 4 for the id, 8 for the rectangle, 6 for
                // offsets and advance, 1 each for page and channel. A shorter tail is ignored.
                while (block.has(20)) {
                    uint32_t id = block.u(4), x = block.u(2), y = block.u(2), w = block.u(2), h = block.u(2);
                    int32_t xOffset = block.s16(), yOffset = block.s16(), xAdvance = block.s16();
                    uint32_t page = block.u(1);
                    block.u(1);  // channel
                    // The unsigned id widens to 64 bits without turning negative, so a value such
                    // as 0xFFFFFFFF is dropped by the upper limit in glyph().
                    b.glyph(id, x, y, w, h, xOffset, yOffset, xAdvance, page);
                }
                break;
            case 5:  // kerning pairs: 10 bytes each
                // Two ids of 4 bytes and a signed amount of 2; a shorter tail is ignored here too.
                while (block.has(10)) {
                    uint32_t first = block.u(4), second = block.u(4);
                    b.kerning(first, second, block.s16());
                }
                break;
            default: break;  // blocks of later versions: skipped whole
        }
    }
    return b.finish(error);
}

}  // namespace engine
