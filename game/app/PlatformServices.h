#pragma once
// The game's requests to the phone's application layer: static void methods of its Java classes, called
// fire-and-forget through the engine's Java bridge. A class or method the layer lacks is skipped.

#include <string>

class PlatformServices {
public:
    static constexpr const char* kRaterClass = "com/ostrelworks/ridgefall/AppRater";
    static constexpr const char* kSocialClass = "com/ostrelworks/ridgefall/SocialManager";
    static constexpr const char* kActivityClass = "com/ostrelworks/ridgefall/RidgeFall";
    static constexpr const char* kLeaderboardClass = "com/ostrelworks/ridgefall/GPManager";
    static constexpr const char* kShopClass = "com/ostrelworks/ridgefall/ShopManager";
    static constexpr const char* kFreeCoinsMethod = "nativeFreeCoins";
    static constexpr const char* kLikeCoinsMethod = "nativeFbCoins";

    static void raterCount();
    static void saveToCloud();
    static void login();
    static void logout();
    static void share(const std::string& text);
    static void loginAndShare(const std::string& text);
    static void goToTwitter();
    static void goToFacebook();
    static void goToGamesPage();
    static void showLeaderboards();
    // score: the level id, "!", the distance.
    static void submitScore(const std::string& score);
    static void submitScoreAndShow(const std::string& score);
    // True when the application layer took the offer (a phone without it keeps the shop open).
    static bool freeCoins();
    static bool facebookCoins();

    // The game cannot go on (its packaged files are damaged): the application layer tells the player,
    // in one message that names the file, and ends the game; the desktop host prints it and exits.
    // False when no application layer answered.
    static constexpr const char* kFatalErrorMethod = "nativeShowFatalError";
    static bool showFatalError(const std::string& message);
};
