/*
 * Turns a screen that cannot be built into a single report: stopGame composes the text, logs it as
 * an event and hands it to the application layer.
 */
#include "game/app/FatalStop.h"

#include <json/value.h>

#include <atomic>

#include "engine/core/EventLog.h"
#include "engine/core/Warning.h"
#include "engine/io/AssetFailures.h"
#include "game/app/PlatformServices.h"

namespace fatal_stop {

namespace {
std::atomic<bool> done{false};
}  // namespace

std::string message(std::string_view screen) {
    std::string failure = engine::lastAssetFailure();
    // Used when no asset failure was recorded; the event's "failure" field keeps the raw value
    // instead.
    if (failure.empty()) failure = "a packaged file could not be loaded";
    return "The game's files are damaged and " + std::string(screen) + " cannot be shown (" + failure +
           "). Please reinstall the game.";
}

void stopGame(std::string_view screen) {
    // The exchange tests and sets the flag in one step, so of two threads stopping at once only
    // one gets past.
    if (done.exchange(true)) return;
    const std::string text = message(screen);
    Json::Value fields(Json::objectValue);
    fields["screen"] = std::string(screen);
    fields["failure"] = engine::lastAssetFailure();
    fields["message"] = text;
    engine::EventLog::emit("fatal_error", fields);
    if (!PlatformServices::showFatalError(text)) engine::warn(text);
}

bool stopped() { return done.load(); }

void reset() { done.store(false); }

}  // namespace fatal_stop
