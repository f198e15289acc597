/*
 * Builds each event as one line of JSON and writes it to the stream set by the host. A line is put
 * together without the lock, which is held just for the write and flush, so lines from different
 * threads do not mix.
 */
#include "engine/core/EventLog.h"

#include <json/writer.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <string>

namespace engine {

namespace {
struct LogState {
    // Guards out. The two atomics can be read without it, which keeps emit cheap while the log is
    // off.
    std::mutex mutex;
    std::ostream* out = nullptr;
    std::atomic<bool> enabled{false};
    std::atomic<double> time{0.0};
};

LogState& state() {
    static LogState s;
    return s;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}
}  // namespace

void EventLog::setStream(std::ostream* out) {
    std::lock_guard lock(state().mutex);
    state().out = out;
    state().enabled = out != nullptr;
}

bool EventLog::isEnabled() { return state().enabled; }

void EventLog::setGameTime(double seconds) { state().time = seconds; }

void EventLog::emit(std::string_view event, std::initializer_list<std::pair<const char*, Json::Value>> fields) {
    if (!state().enabled) return;
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : fields) object[name] = value;
    emit(event, object);
}

void EventLog::emit(std::string_view event, const Json::Value& fields) {
    if (!state().enabled) return;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", state().time.load());
    // Joined by hand because a Json::Value object orders its members by name, which would not keep
    // "t" and "event" in front.
    std::string line = "{\"t\":";
    line += time;
    line += ",\"event\":";
    line += compact(Json::Value(std::string(event)));
    if (fields.isObject())
        for (const auto& name : fields.getMemberNames()) {
            // A field with either name would repeat a key already on the line.
            if (name == "t" || name == "event") continue;
            line += ',';
            line += compact(Json::Value(name));
            line += ':';
            line += compact(fields[name]);
        }
    line += "}\n";
    std::lock_guard lock(state().mutex);
    // The stream may have been taken away between the first check and the lock.
    if (state().out) {
        state().out->write(line.data(), static_cast<std::streamsize>(line.size()));
        state().out->flush();
    }
}

}  // namespace engine
