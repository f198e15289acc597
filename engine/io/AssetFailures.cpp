#include "engine/io/AssetFailures.h"

#include <mutex>

namespace engine {
namespace {

std::mutex mutex;
std::string last;

}  // namespace

void noteAssetFailure(std::string_view file, std::string_view why) {
    std::lock_guard lock(mutex);
    last.assign(file);
    last += ":";
    // Parsers explain over several lines; the message the player sees is one.
    bool space = true;
    for (char c : why) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank) {
            space = true;
            continue;
        }
        if (space) last += ' ';
        space = false;
        last += c;
    }
}

std::string lastAssetFailure() {
    std::lock_guard lock(mutex);
    return last;
}

void clearAssetFailures() {
    std::lock_guard lock(mutex);
    last.clear();
}

}  // namespace engine
