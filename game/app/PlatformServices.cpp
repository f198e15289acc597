/*
 * Turns each request of the game into one static Java call through JavaBridge. The public methods
 * mostly pick a class and a method name, and the two call() overloads add the matching JNI
 * signature, one for no argument and one for a string.
 */
#include "game/app/PlatformServices.h"

#include "engine/jni/JavaBridge.h"

namespace {

// In JNI signatures the parentheses hold the parameter types and V is a void return. They must
// match the Java methods exactly, or the lookup finds nothing.
constexpr const char* kNoArgument = "()V";
constexpr const char* kTextArgument = "(Ljava/lang/String;)V";

bool call(const char* classPath, const char* method) {
    return engine::JavaBridge::callStaticVoid(classPath, method, kNoArgument);
}

void call(const char* classPath, const char* method, const std::string& text) {
    engine::JavaBridge::callStaticVoid(classPath, method, kTextArgument, text);
}

}  // namespace

void PlatformServices::raterCount() { call(kRaterClass, "nativeCount"); }
void PlatformServices::saveToCloud() { call(kSocialClass, "nativeSaveToCloud"); }
void PlatformServices::login() { call(kSocialClass, "nativeLogin"); }
void PlatformServices::logout() { call(kSocialClass, "nativeLogout"); }
void PlatformServices::share(const std::string& text) { call(kSocialClass, "nativeShare", text); }
void PlatformServices::loginAndShare(const std::string& text) { call(kSocialClass, "nativeLoginShare", text); }
// Goes to the bridge directly, because the text overload of call() drops the result and stopGame
// needs it to fall back to a warning.
bool PlatformServices::showFatalError(const std::string& message) {
    return engine::JavaBridge::callStaticVoid(kActivityClass, kFatalErrorMethod, kTextArgument, message);
}
void PlatformServices::goToTwitter() { call(kActivityClass, "nativeGoToTwitter"); }
void PlatformServices::goToFacebook() { call(kActivityClass, "nativeGoToFacebook"); }
void PlatformServices::goToGamesPage() { call(kActivityClass, "nativeGoToGP"); }
void PlatformServices::showLeaderboards() { call(kLeaderboardClass, "nativeShowLeaderboards"); }
void PlatformServices::submitScore(const std::string& score) { call(kLeaderboardClass, "nativeSubmitScore", score); }
void PlatformServices::submitScoreAndShow(const std::string& score) {
    call(kLeaderboardClass, "nativeSubmitAndShow", score);
}
// The Java method returns void, so true says only that the call went through, not that coins were
// paid.
bool PlatformServices::freeCoins() { return call(kShopClass, kFreeCoinsMethod); }
bool PlatformServices::facebookCoins() { return call(kShopClass, kLikeCoinsMethod); }
