/*
 * Prints one warning line to the platform's log or standard error, then emits it as an event once
 * the lock is released.
 */
#include "engine/core/Warning.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/EventLog.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace engine {

void warn(std::string_view message) {
    static std::mutex mutex;
    {
        std::lock_guard lock(mutex);
#if defined(__ANDROID__)
        // A string_view need not end in a zero, so its length is passed.
        __android_log_print(ANDROID_LOG_WARN, "ridgefall", "%.*s", int(message.size()), message.data());
#else
        std::fprintf(stderr, "ridgefall: %.*s\n", int(message.size()), message.data());
        std::fflush(stderr);
#endif
    }
    EventLog::emit("warning", {{"message", Json::Value(message.data(), message.data() + message.size())}});
}

}  // namespace engine
