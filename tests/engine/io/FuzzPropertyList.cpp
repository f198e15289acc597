// Any bytes must read into a property list or an error, never a crash; whatever reads must survive
// every getter on every value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/PropertyList.h"

namespace {

size_t touch(const engine::PlistValue& value, int depth) {
    size_t n = value.asString().size() + static_cast<size_t>(value.asInt()) + value.asData().size();
    n += static_cast<size_t>(value.asBool()) + static_cast<size_t>(value.asFloat() > 0.0f);
    if (depth > 8) return n;
    for (const auto& [key, child] : value.asDict()) {
        n += key.size() + touch(child, depth + 1);
        n += value.asDict().getString(key).size() + static_cast<size_t>(value.asDict().getInt(key));
    }
    for (const auto& child : value.asArray()) n += touch(child, depth + 1);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto plist = engine::PropertyList::fromString(std::string_view(reinterpret_cast<const char*>(data), size));
    volatile size_t sink = touch(plist.root(), 0);
    (void)sink;
    return 0;
}
