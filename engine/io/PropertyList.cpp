/*
 * Turns Apple-style XML property lists into a tree of typed values and reads those values back
 * leniently. Text enters through fromString, with fromFile loading the bytes first; pugixml parses
 * it, and readValue walks the elements recursively to build nested dicts, arrays and scalars.
 * Structural trouble (malformed XML, a foreign root, too much nesting) ends in an error text and
 * no root, while an unreadable scalar merely becomes a None value. Callers then ask for the type
 * they want, and the getters convert where that makes sense or hand back the caller's fallback.
 */
#include "engine/io/PropertyList.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include <pugixml.hpp>

#include "engine/io/AssetFailures.h"
#include "engine/io/FileUtils.h"
#include "engine/io/internal/Base64.h"

namespace engine {
namespace {

// Returned by reference when a value is missing or of another type, so the container getters never
// need a null result.
const PlistDict kEmptyDict;
const PlistArray kEmptyArray;
const PlistData kEmptyData;

std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts a whole decimal integer with surrounding whitespace. from_chars takes a minus sign but
// no plus, so a plus is stripped first: " +42 " gives 42. "12.5" stops at the dot and is refused,
// as is a number beyond 64 bits.
std::optional<int64_t> parseInteger(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

#if defined(__EMSCRIPTEN__)
// Emscripten's C++ library has no floating-point from_chars/to_chars; its C library always runs in the
// "C" locale, so strtod and printf read and write the same text. Hexadecimal (which only strtod takes)
// stays refused.
bool readDouble(std::string_view s, double& v) {
    if (s.find_first_of("xX") != std::string_view::npos) return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string text(s);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno != ERANGE;
}

std::string writeDouble(double v) {
    char buf[64];
    // Seventeen significant digits identify every finite double, so the last pass is exact at
    // worst. 0.1 stops at the first pass; a NaN never compares equal, runs through all of them and
    // keeps the text of the last.
    for (int digits = 1; digits <= 17; ++digits) {  // the shortest text that reads back as the same value
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}
#else
// from_chars knows no hexadecimal prefix in this mode: "0x10" reads as 0, stops at the x and is
// refused by the end check.
bool readDouble(std::string_view s, double& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string writeDouble(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, hence the string built from a range. The empty string
    // on failure tells asString to use its fallback.
    return ec == std::errc() ? std::string(buf, end) : std::string();
}
#endif

std::optional<double> parseReal(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0.0;
    // The empty check must come first: strtod consumes nothing from empty text, which readDouble's
    // end check would take for a complete read of 0.
    if (s.empty() || !readDouble(s, v)) return std::nullopt;
    return v;
}

// Drops the fraction towards zero (-2.9 gives -2) and clamps what does not fit, because casting an
// out-of-range double is undefined behaviour. The lower test is strict since -2^63 itself fits in
// an int64_t, while +2^63 does not. parseReal can yield NaN or infinity from text, so both can
// arrive here.
int64_t saturatingTruncate(double v, int64_t fallback) {
    if (std::isnan(v)) return fallback;
    // 2^63 is exactly representable; anything at or past it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (v >= kLimit) return std::numeric_limits<int64_t>::max();
    if (v < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Joins the direct text and CDATA pieces, since a comment or CDATA section splits the text: "a<!--
// x -->b" gives "ab". Text inside child elements is left out.
std::string textOf(const pugi::xml_node& node) {
    std::string out;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    }
    return out;
}

// False when the tree is too deep; everything else reads leniently.
bool readValue(const pugi::xml_node& node, int depth, PlistValue& out) {
    // Bounds the recursion. The root is depth 0, so an element at depth kMaxDepth is still read
    // and one below it fails the whole list.
    if (depth > PropertyList::kMaxDepth) return false;
    const std::string_view name = node.name();
    if (name == "dict") {
        PlistDict dict;
        // Optional, so that an empty <key/> still counts as a key. Of two keys in a row the later
        // one wins.
        std::optional<std::string> key;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "key") {
                key = textOf(child);
                continue;
            }
            PlistValue value;
            if (!readValue(child, depth + 1, value)) return false;
            // A value without a key in front of it has no name to be found by: dropped.
            if (key && !value.isNone()) dict.set(std::move(*key), std::move(value));
            // Each value uses up its key, even one that was dropped. Without the reset, a second
            // value in a row would be stored under the moved-from key.
            key.reset();
        }
        out = PlistValue(std::move(dict));
    } else if (name == "array") {
        PlistArray array;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue value;
            if (!readValue(child, depth + 1, value)) return false;
            array.push_back(std::move(value));  // unknown elements stay as None to keep positions
        }
        out = PlistValue(std::move(array));
    } else if (name == "string") {
        out = PlistValue(textOf(node));
    } else if (name == "date") {
        // Dates stay as text, trimmed and not validated; a string keeps its whitespace.
        out = PlistValue(std::string(trim(textOf(node))), PlistValue::Type::Date);
    } else if (name == "integer") {
        const std::string text = textOf(node);
        if (auto i = parseInteger(text)) {
            out = PlistValue(*i);
        } else if (auto r = parseReal(text)) {
            // Out-of-range or fractional "integers" keep their magnitude rather than vanish.
            out = PlistValue(*r);
        }
    } else if (name == "real") {
        // Unreadable text leaves out as None, which a dict then drops, so a later look-up gives
        // the caller's fallback.
        if (auto r = parseReal(textOf(node))) out = PlistValue(*r);
    } else if (name == "true") {
        out = PlistValue(true);
    } else if (name == "false") {
        out = PlistValue(false);
    } else if (name == "data") {
        if (auto bytes = decodeBase64(textOf(node))) out = PlistValue(std::move(*bytes));
    }
    return true;
}

// Guards the root only; nested unknown elements are tolerated by readValue. The names must match
// those readValue handles, or a list with such a root is refused.
bool isValueElement(std::string_view name) {
    for (std::string_view v : {"dict", "array", "string", "integer", "real", "true", "false", "date", "data"}) {
        if (name == v) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// PlistValue

PlistValue::PlistValue(PlistDict dict) : type_(Type::Dict), dict_(std::make_shared<const PlistDict>(std::move(dict))) {}
PlistValue::PlistValue(PlistArray array)
    : type_(Type::Array), array_(std::make_shared<const PlistArray>(std::move(array))) {}
// Anything but Date becomes String, so type_ always names one of the two types for which asString
// dereferences text_ unchecked.
PlistValue::PlistValue(std::string text, Type type)
    : type_(type == Type::Date ? Type::Date : Type::String),
      text_(std::make_shared<const std::string>(std::move(text))) {}
PlistValue::PlistValue(int64_t number) : type_(Type::Integer), integer_(number) {}
PlistValue::PlistValue(double number) : type_(Type::Real), real_(number) {}
// Shares integer_ with Type::Integer, which lets asBool treat both alike; asInt and asString still
// give their fallback for a Bool.
PlistValue::PlistValue(bool flag) : type_(Type::Bool), integer_(flag ? 1 : 0) {}
PlistValue::PlistValue(PlistData bytes)
    : type_(Type::Data), data_(std::make_shared<const PlistData>(std::move(bytes))) {}

std::string PlistValue::asString(std::string_view fallback) const {
    switch (type_) {
        case Type::String:
        case Type::Date: return *text_;
        case Type::Integer: return std::to_string(integer_);
        case Type::Real: {
            std::string text = writeDouble(real_);
            return text.empty() ? std::string(fallback) : text;
        }
        default: return std::string(fallback);
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    switch (type_) {
        case Type::Integer: return integer_;
        case Type::Real: return saturatingTruncate(real_, fallback);
        case Type::String:
            // Tried as an integer first because a double is exact only up to 2^53:
            // "9007199254740993" would otherwise come back as ...992. "2.9" fails here and
            // truncates to 2 below.
            if (auto i = parseInteger(*text_)) return *i;
            if (auto r = parseReal(*text_)) return saturatingTruncate(*r, fallback);
            return fallback;
        default: return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
        case Type::Integer: return static_cast<double>(integer_);
        case Type::Real: return real_;
        case Type::String:
            if (auto r = parseReal(*text_)) return *r;
            return fallback;
        default: return fallback;
    }
}

float PlistValue::asFloat(float fallback) const {
    if (!isNumber() && !isString()) return fallback;
    // Widening the fallback to double and back is exact, so unreadable text returns it unchanged.
    return static_cast<float>(asDouble(static_cast<double>(fallback)));
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer: return integer_ != 0;
        case Type::Real: return real_ != 0.0;
        case Type::String: {
            // The match is case-sensitive and limited to these words: the text "yes" or "2" gives
            // the fallback, although the integer 2 is true.
            const std::string_view s = trim(*text_);
            if (s == "true" || s == "YES" || s == "1") return true;
            if (s == "false" || s == "NO" || s == "0") return false;
            return fallback;
        }
        default: return fallback;
    }
}

// The reference points into this value's shared contents, so it must not outlive them.
const PlistDict& PlistValue::asDict() const { return dict_ ? *dict_ : kEmptyDict; }
const PlistArray& PlistValue::asArray() const { return array_ ? *array_ : kEmptyArray; }
const PlistData& PlistValue::asData() const { return data_ ? *data_ : kEmptyData; }

// ---------------------------------------------------------------------------------------------------
// PlistDict

void PlistDict::set(std::string key, PlistValue value) {
    // A repeated key takes the new value but keeps its first position in the order.
    if (auto it = index_.find(key); it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the slot the new entry will take, and key is still needed here
    // because the next line moves it away.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

// Points at the stored value itself, so a later set of the same key changes what the pointer
// shows.
const PlistValue* PlistDict::find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

std::vector<std::string> PlistDict::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [key, value] : entries_) out.push_back(key);
    return out;
}

// An absent key and a value that cannot be converted both give the fallback; use find to tell them
// apart. The scalar getters below work the same way.
std::string PlistDict::getString(std::string_view key, std::string_view fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asString(fallback) : std::string(fallback);
}
int64_t PlistDict::getInt(std::string_view key, int64_t fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asInt(fallback) : fallback;
}
double PlistDict::getDouble(std::string_view key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asDouble(fallback) : fallback;
}
float PlistDict::getFloat(std::string_view key, float fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asFloat(fallback) : fallback;
}
bool PlistDict::getBool(std::string_view key, bool fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}
// Never fails, so look-ups can be chained: getDict("a").getInt("b", 5) gives 5 when "a" is missing
// or not a dict.
const PlistDict& PlistDict::getDict(std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? v->asDict() : kEmptyDict;
}
const PlistArray& PlistDict::getArray(std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? v->asArray() : kEmptyArray;
}
const PlistData& PlistDict::getData(std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? v->asData() : kEmptyData;
}

// ---------------------------------------------------------------------------------------------------
// PropertyList

PropertyList PropertyList::fromFile(std::string_view name) {
    PropertyList result;
    auto bytes = FileUtils::getInstance().getDataFromFile(name);
    if (!bytes) {
        result.error_ = "property list not found: " + std::string(name);
        noteAssetFailure(name, "not found");
        return result;
    }
    result = fromString(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!result.ok()) {
        // Noted before the name is appended to the error, since the name is already passed on its
        // own.
        noteAssetFailure(name, result.error_);
        result.error_ += " (" + std::string(name) + ")";
    }
    return result;
}

PropertyList PropertyList::fromString(std::string_view xml) {
    PropertyList result;
    pugi::xml_document doc;
    // Keeps whitespace that is an element's sole content, so <string> </string> reads as one
    // space, while indentation between elements is still dropped.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(),
                                                          pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        result.error_ = std::string("malformed XML at byte ") + std::to_string(parsed.offset) + ": " +
                        parsed.description();
        return result;
    }
    pugi::xml_node top = doc.document_element();
    if (std::string_view(top.name()) == "plist") {
        // Takes the first element inside <plist> and ignores further ones. A bare <dict> without
        // the wrapper is accepted too.
        top = top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!top) return result;  // an empty <plist/> is a valid, empty list
    }
    if (!isValueElement(top.name())) {
        result.error_ = "not a property list: root element <" + std::string(top.name()) + ">";
        return result;
    }
    // Read into a local first, so a list refused for its depth leaves no half-built root in the
    // result.
    PlistValue root;
    if (!readValue(top, 0, root)) {
        result.error_ = "property list nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return result;
    }
    result.root_ = std::move(root);
    return result;
}

}  // namespace engine
