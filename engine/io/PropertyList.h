#pragma once
// XML property lists (the Apple format that sheet packers, particle editors and our own content tools
// write) read into an immutable value tree. Reading never throws and never crashes: a malformed or
// missing file is an empty PropertyList whose error() says why, and every typed getter falls back to
// the default it is given when a key is absent or holds another kind of value.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class PlistDict;
class PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistData = std::vector<uint8_t>;

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Date, Data };

    PlistValue() = default;
    explicit PlistValue(PlistDict dict);
    explicit PlistValue(PlistArray array);
    explicit PlistValue(std::string text, Type type = Type::String);  // String or Date
    // Without this a string literal would pick the bool constructor.
    explicit PlistValue(const char* text) : PlistValue(std::string(text)) {}
    explicit PlistValue(int64_t number);
    explicit PlistValue(double number);
    explicit PlistValue(bool flag);
    explicit PlistValue(PlistData bytes);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    // Conversions used by the getters. Numbers read from <integer> or <real> alike (a real is
    // truncated toward zero, saturating, for asInt); a <string> holding exactly one decimal number
    // reads as that number, because some tools write numbers as strings. asBool accepts <true/>,
    // <false/>, numbers (non-zero is true) and the strings "true"/"false"/"YES"/"NO"/"1"/"0".
    // asString gives the text of <string> and <date>, and decimal text for numbers.
    std::string asString(std::string_view fallback = {}) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const;
    bool asBool(bool fallback = false) const;
    // An empty dict/array/data when the value is of another type.
    const PlistDict& asDict() const;
    const PlistArray& asArray() const;
    const PlistData& asData() const;

private:
    Type type_ = Type::None;
    int64_t integer_ = 0;
    double real_ = 0.0;
    // Shared so that copying a subtree (a dict kept by a game object) is cheap; never mutated after
    // construction.
    std::shared_ptr<const PlistDict> dict_;
    std::shared_ptr<const PlistArray> array_;
    std::shared_ptr<const std::string> text_;
    std::shared_ptr<const PlistData> data_;
};

// A dictionary that keeps its keys in file order. A key that appears twice keeps its first position
// and its last value.
class PlistDict {
public:
    using Entry = std::pair<std::string, PlistValue>;

    void set(std::string key, PlistValue value);

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // nullptr when absent.
    const PlistValue* find(std::string_view key) const;
    std::vector<std::string> keys() const;
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    int64_t getInt(std::string_view key, int64_t fallback = 0) const;
    double getDouble(std::string_view key, double fallback = 0.0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    const PlistDict& getDict(std::string_view key) const;
    const PlistArray& getArray(std::string_view key) const;
    const PlistData& getData(std::string_view key) const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;
};

class PropertyList {
public:
    // Nesting deeper than this is refused as malformed, which keeps hostile input from exhausting the
    // stack.
    static constexpr int kMaxDepth = 256;

    // Resolves the name through FileUtils' search paths and asset root.
    static PropertyList fromFile(std::string_view name);
    static PropertyList fromString(std::string_view xml);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const PlistValue& root() const { return root_; }
    // The root as a dict or array; empty when the root is of another type or the read failed.
    const PlistDict& dict() const { return root_.asDict(); }
    const PlistArray& array() const { return root_.asArray(); }

private:
    PlistValue root_;
    std::string error_;
};

}  // namespace engine
