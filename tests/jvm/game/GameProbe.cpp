// Test-only natives for the JVM harness: read the game's progress and make each of its requests to the
// application layer (the rater first, whose class the harness leaves out).
#include <jni.h>

#include <string>

#include "game/app/PlatformServices.h"
#include "game/progress/GameManager.h"

namespace {

// Fetches the shared manager anew at each call, so the natives keep no state of their own and
// report the progress as it is at that moment.
GameManager& gm() { return *GameManager::getSharedGameManager(); }

}  // namespace

extern "C" {

// The Java VM finds these functions by name, built from package, class and method, so renaming or
// moving GameProbe on the Java side means renaming them here. With C linkage they cannot be
// overloaded, so a definition whose parameters differ from its declaration does not compile.
JNIEXPORT jlong JNICALL Java_com_ostrelworks_ridgefall_GameProbe_coins(JNIEnv*, jclass);
JNIEXPORT jlong JNICALL Java_com_ostrelworks_ridgefall_GameProbe_newCoins(JNIEnv*, jclass);
JNIEXPORT jlong JNICALL Java_com_ostrelworks_ridgefall_GameProbe_newOfferCoins(JNIEnv*, jclass);
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_GameProbe_loggedIn(JNIEnv*, jclass);
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_GameProbe_syncFinished(JNIEnv*, jclass);
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_GameProbe_likeReceived(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_GameProbe_makeEveryCall(JNIEnv*, jclass);

JNIEXPORT jlong JNICALL Java_com_ostrelworks_ridgefall_GameProbe_coins(JNIEnv*, jclass) { return gm().getCoins(); }
JNIEXPORT jlong JNICALL Java_com_ostrelworks_ridgefall_GameProbe_newCoins(JNIEnv*, jclass) {
    return gm().getNewCoins();
}
// The Java name and the manager's differ here: the offer coins are what getNewTJCoins returns.
JNIEXPORT jlong JNICALL Java_com_ostrelworks_ridgefall_GameProbe_newOfferCoins(JNIEnv*, jclass) {
    return gm().getNewTJCoins();
}
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_GameProbe_loggedIn(JNIEnv*, jclass) {
    return gm().getIsLoggedIn();
}
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_GameProbe_syncFinished(JNIEnv*, jclass) {
    return gm().getSyncFinished();
}
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_GameProbe_likeReceived(JNIEnv*, jclass) {
    return gm().getFBLike();
}

// Four requests go through the manager and ten straight to PlatformServices. The text goes along
// with four of those ten, and it holds a four-byte UTF-8 sequence, which JNI's modified UTF-8
// writes differently, so a plain byte-for-byte hand-over would not match.
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_GameProbe_makeEveryCall(JNIEnv*, jclass) {
    // The same text as the harness expects, in UTF-8 as the game holds its texts.
    const std::string text =
        "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 "
        "\xF0\x9F\x9A\x99 0!1234";
    gm().raterCount();
    gm().saveToCloud();
    gm().login();
    gm().logout();
    PlatformServices::share(text);
    PlatformServices::loginAndShare(text);
    PlatformServices::goToTwitter();
    PlatformServices::goToFacebook();
    PlatformServices::goToGamesPage();
    PlatformServices::showLeaderboards();
    PlatformServices::submitScore(text);
    PlatformServices::submitScoreAndShow(text);
    PlatformServices::freeCoins();
    PlatformServices::facebookCoins();
}
}
