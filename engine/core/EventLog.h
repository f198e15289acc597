#pragma once
// A process-wide log of notable events for people and end-to-end tests watching the game without a
// screen: one JSON object per line, {"t":<game seconds>,"event":"<name>",<fields>...}. Off until a host
// gives it a stream. Safe to call from any thread.

#include <json/value.h>

#include <initializer_list>
#include <iosfwd>
#include <string_view>
#include <utility>

namespace engine {

class EventLog {
public:
    // Starts writing to `out` (not owned; it must outlive the log or be replaced); null switches it off.
    static void setStream(std::ostream* out);
    static bool isEnabled();
    // The "t" of later events; the director sets it every frame.
    static void setGameTime(double seconds);
    // `fields` is an object whose members follow "t" and "event" on the line; anything else is ignored.
    static void emit(std::string_view event, const Json::Value& fields = Json::Value(Json::objectValue));
    // emit("store_write", {{"key", "coins"}, {"value", 1500}})
    static void emit(std::string_view event, std::initializer_list<std::pair<const char*, Json::Value>> fields);
};

}  // namespace engine
