/*
 * Answers the game's calls to the phone by registering a handler for each class and method pair
 * with JavaBridge. A handler forwards to a member function, which does the local equivalent and
 * reports it on the event log and on standard error; login, logout and paid offers then call back
 * into the game through its JNI entry points. install must succeed before any handler exists. Most
 * handlers hold a pointer to this object, so it has to stay alive while they are registered, and
 * the destructor removes them.
 */
#include "hosts/desktop/LocalPlatform.h"

#include <SDL.h>
#include <json/value.h>

#include <iostream>

#include "engine/core/EventLog.h"
#include "engine/jni/JavaBridge.h"
#include "game/app/EntryPoints.h"
#include "game/app/PlatformServices.h"

namespace host {

namespace {

// The index is the level id. The leaderboard accepts ids up to 1000, so an id such as 7 can turn
// up here and prints as "unknown".
const char* landscapeName(int level) {
    static const char* const kNames[] = {"forest", "city", "planet", "mountains"};
    return level >= 0 && level < 4 ? kNames[level] : "unknown";
}

// The key a handler is registered under. The destructor walks the table of these to unregister, so
// a method added to install must be added there too; otherwise its handler would outlive the
// object it points to.
struct Method {
    const char* classPath;
    const char* name;
};

// Every method of the application layer the game calls.
constexpr Method kMethods[] = {
    {PlatformServices::kRaterClass, "nativeCount"},
    {PlatformServices::kSocialClass, "nativeSaveToCloud"},
    {PlatformServices::kSocialClass, "nativeLogin"},
    {PlatformServices::kSocialClass, "nativeLogout"},
    {PlatformServices::kSocialClass, "nativeLoginShare"},
    {PlatformServices::kSocialClass, "nativeShare"},
    {PlatformServices::kActivityClass, "nativeGoToTwitter"},
    {PlatformServices::kActivityClass, "nativeGoToFacebook"},
    {PlatformServices::kActivityClass, "nativeGoToGP"},
    {PlatformServices::kActivityClass, PlatformServices::kFatalErrorMethod},
    {PlatformServices::kLeaderboardClass, "nativeShowLeaderboards"},
    {PlatformServices::kLeaderboardClass, "nativeSubmitScore"},
    {PlatformServices::kLeaderboardClass, "nativeSubmitAndShow"},
    {PlatformServices::kShopClass, "nativeFreeCoins"},
    {PlatformServices::kShopClass, "nativeFbCoins"},
};

}  // namespace

LocalPlatform::LocalPlatform(Settings settings) : settings_(std::move(settings)) {}

LocalPlatform::~LocalPlatform() {
    // Without a successful install there is nothing of this object's to remove.
    if (!installed_) return;
    for (const Method& m : kMethods) engine::JavaBridge::unregisterHandler(m.classPath, m.name);
}

bool LocalPlatform::install(std::string& error) {
    // Comes before any registration, so a failure returns with no handler in place and installed_
    // still false.
    if (!leaderboard_.open(settings_.storePath, error)) {
        error = "cannot open the leaderboard in '" + settings_.storePath + "': " + error;
        return false;
    }
    using engine::JavaBridge;
    auto on = [](const char* classPath, const char* method, JavaBridge::Handler handler) {
        JavaBridge::registerHandler(classPath, method, std::move(handler));
    };
    // A call without an argument arrives as a null pointer and becomes an empty string. For a
    // score that means a logged refusal, since "" is not LEVEL!DISTANCE.
    auto text = [](const std::string* argument) { return argument ? *argument : std::string(); };
    on(PlatformServices::kRaterClass, "nativeCount", [](const std::string*) { note("nativeCount", "logged"); });
    on(PlatformServices::kSocialClass, "nativeSaveToCloud",
       [](const std::string*) { note("nativeSaveToCloud", "logged: nothing is uploaded"); });
    on(PlatformServices::kSocialClass, "nativeLogin", [this](const std::string*) { login(); });
    on(PlatformServices::kSocialClass, "nativeLogout", [this](const std::string*) { logout(); });
    on(PlatformServices::kSocialClass, "nativeLoginShare", [this, text](const std::string* a) {
        // Login goes first, so the game has had its setLoggedIn callback before the share is
        // answered.
        login();
        share("nativeLoginShare", text(a));
    });
    on(PlatformServices::kSocialClass, "nativeShare",
       [this, text](const std::string* a) { share("nativeShare", text(a)); });
    for (const char* method : {"nativeGoToTwitter", "nativeGoToFacebook", "nativeGoToGP"}) {
        // method is captured by value: the loop variable is gone when the handler runs, while the
        // string literal it points to remains.
        on(PlatformServices::kActivityClass, method,
           [method](const std::string*) { note(method, "logged: links are not opened"); });
    }
    on(PlatformServices::kActivityClass, PlatformServices::kFatalErrorMethod,
       [this, text](const std::string* a) { stopFatally(text(a)); });
    on(PlatformServices::kLeaderboardClass, "nativeShowLeaderboards",
       [this](const std::string*) { showLeaderboards(); });
    on(PlatformServices::kLeaderboardClass, "nativeSubmitScore",
       [this, text](const std::string* a) { submit("nativeSubmitScore", text(a)); });
    on(PlatformServices::kLeaderboardClass, "nativeSubmitAndShow", [this, text](const std::string* a) {
        // Submitting first lets the new score appear in the table printed next. A refused score
        // does not stop the table from being shown.
        submit("nativeSubmitAndShow", text(a));
        showLeaderboards();
    });
    for (const char* method : {"nativeFreeCoins", "nativeFbCoins"}) {
        on(PlatformServices::kShopClass, method, [this, method](const std::string*) { offer(method); });
    }
    installed_ = true;
    return true;
}

// A null text leaves the field out of the event and off the printed line; an empty string still
// writes an empty field.
void LocalPlatform::note(const std::string& method, const std::string& answer, const std::string* text) {
    Json::Value fields(Json::objectValue);
    fields["method"] = method;
    fields["answer"] = answer;
    if (text) fields["text"] = *text;
    engine::EventLog::emit("platform_answer", fields);
    std::cerr << "ridgefall: " << method << ": " << answer;
    if (text) std::cerr << ": " << *text;
    std::cerr << "\n";
}

// As the phone's sign-in would, the game hears of the change through its own callback.
void LocalPlatform::login() {
    // The flag changes before the callback, so code that reads loggedIn() during it sees the new
    // state. logout keeps the same order.
    loggedIn_ = true;
    note("nativeLogin", "logged in locally");
    Java_com_ostrelworks_ridgefall_JNIFunctions_setLoggedIn(nullptr, nullptr);
}

void LocalPlatform::logout() {
    loggedIn_ = false;
    note("nativeLogout", "logged out locally");
    Java_com_ostrelworks_ridgefall_JNIFunctions_setLoggedOut(nullptr, nullptr);
}

void LocalPlatform::share(const std::string& method, const std::string& text) {
    // With the clipboard setting off, SDL is not called at all. SDL returns 0 on success; after a
    // failure the text is still logged below.
    if (settings_.clipboard && SDL_SetClipboardText(text.c_str()) == 0) {
        note(method, "on the clipboard", &text);
        return;
    }
    note(method, "logged", &text);
}

void LocalPlatform::submit(const std::string& method, const std::string& score) {
    std::string error;
    // The game gets no result either way; a refusal shows only in the note, along with the text
    // that caused it.
    if (leaderboard_.submit(score, error)) note(method, "kept in the leaderboard", &score);
    else note(method, "refused: " + error, &score);
}

void LocalPlatform::showLeaderboards() {
    const auto entries = leaderboard_.best(kLeaderboardRows);
    Json::Value rows(Json::arrayValue);
    // The table goes to standard output, unlike the notes, which go to standard error. The same
    // rows are collected as JSON for the event, with the numeric level in place of the name and
    // without the time.
    std::cout << "leaderboard (best " << kLeaderboardRows << " of each landscape):\n";
    if (entries.empty()) std::cout << "  no scores yet\n";
    for (const auto& e : entries) {
        std::cout << "  " << landscapeName(e.level) << "  " << e.distance << " m  " << e.submittedAt << "\n";
        Json::Value row(Json::objectValue);
        row["level"] = e.level;
        row["distance"] = Json::Int64(e.distance);
        rows.append(row);
    }
    // Pushes the table out before the event that follows it.
    std::cout.flush();
    Json::Value fields(Json::objectValue);
    fields["rows"] = rows;
    engine::EventLog::emit("leaderboard_shown", fields);
}

// The phone shows the message and ends the game; here it is printed once and the host stops.
void LocalPlatform::stopFatally(const std::string& message) {
    // Only the first message is kept and printed. The test is whether a message was stored, not
    // whether it has text, so an empty one counts as well. Nothing here ends the process: the call
    // returns to the game, and the stop is left to whoever reads fatalError().
    if (fatalError_) return;
    fatalError_ = message;
    Json::Value fields(Json::objectValue);
    fields["method"] = PlatformServices::kFatalErrorMethod;
    fields["answer"] = "the game stops";
    fields["text"] = message;
    engine::EventLog::emit("platform_answer", fields);
    std::cerr << "ridgefall: " << message << std::endl;
}

void LocalPlatform::offer(const std::string& method) {
    // Tests for presence, not for zero: with 0 coins set, the note says "pays 0 coins" and
    // addCoins is still called.
    if (!settings_.offerCoins) {
        note(method, "logged: the offer pays nothing here");
        return;
    }
    // Noted before the callback, so the answer precedes whatever the game logs on receiving the
    // coins.
    note(method, "pays " + std::to_string(*settings_.offerCoins) + " coins");
    Java_com_ostrelworks_ridgefall_JNIFunctions_addCoins(nullptr, nullptr, *settings_.offerCoins);
}

}  // namespace host
