#pragma once
// The phone's application layer, answered locally: every static method the game calls through the Java
// bridge gets a handler that does what the phone would, as far as a desktop can. Scores go to a
// leaderboard table in the store's database; "show leaderboards" prints it; share texts go on the
// clipboard (when there is a window) and are logged; links are logged, never opened; login and logout
// toggle a local flag and call the game back through its JNIFunctions entry points; a cloud save is
// logged; the coin offers pay nothing, or the coins of --offer-coins through the game's addCoins entry;
// a fatal error is printed and the host stops.

#include <optional>
#include <string>

#include "hosts/desktop/LocalLeaderboard.h"

namespace host {

class LocalPlatform {
public:
    struct Settings {
        std::string storePath;
        bool clipboard = false;         // a window exists to own the clipboard
        std::optional<int> offerCoins;  // absent: the offers pay nothing
    };

    explicit LocalPlatform(Settings settings);
    ~LocalPlatform();  // unregisters its handlers
    LocalPlatform(const LocalPlatform&) = delete;
    LocalPlatform& operator=(const LocalPlatform&) = delete;

    // Opens the leaderboard and registers every handler. False with error set.
    bool install(std::string& error);

    bool loggedIn() const { return loggedIn_; }
    // The game asked to stop because it cannot go on: its message, already printed.
    const std::optional<std::string>& fatalError() const { return fatalError_; }
    static constexpr int kLeaderboardRows = 5;  // printed per landscape

private:
    void login();
    void logout();
    void share(const std::string& method, const std::string& text);
    void submit(const std::string& method, const std::string& score);
    void showLeaderboards();
    void offer(const std::string& method);
    void stopFatally(const std::string& message);
    // One line on the event log ("platform_answer") and one for a person on standard error.
    static void note(const std::string& method, const std::string& answer, const std::string* text = nullptr);

    Settings settings_;
    LocalLeaderboard leaderboard_;
    bool loggedIn_ = false;
    bool installed_ = false;
    std::optional<std::string> fatalError_;
};

}  // namespace host
