/*
 * Copies the message once, then reports it twice: first as a line for a person, then as a
 * structured event.
 */
#include "engine/platform/PlatformLog.h"

#include <json/value.h>

#include <cstdio>
#include <string>

#include "engine/core/EventLog.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {

void platformLog(std::string_view message) {
    // The C calls below need a NUL-terminated string, which a string_view does not promise.
    const std::string line(message);
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_WARN, "ridgefall", line.c_str());
#else
    std::fprintf(stderr, "ridgefall: %s\n", line.c_str());
    std::fflush(stderr);
#endif
    Json::Value fields(Json::objectValue);
    fields["message"] = line;
    EventLog::emit("platform_refused", fields);
}

}  // namespace engine
