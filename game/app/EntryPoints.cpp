#include "game/app/EntryPoints.h"

#include <json/value.h>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "game/app/AppDelegate.h"
#include "game/progress/GameManager.h"

namespace {

constexpr uint32_t kLikeReward = 2000;

void logCallback(const char* name, const Json::Value& fields = Json::Value(Json::objectValue)) {
    Json::Value event = fields;
    event["name"] = name;
    engine::EventLog::emit("platform_callback", event);
}

// The game's start, as the platform runs it once the frame, the files and the store are set up.
void launchGame() {
    if (engine::Application::getInstance()) return;
    engine::Application* app = new AppDelegate();  // lives for the whole process, as the running application
    app->run();
}

// Registered as the library loads, so that every host's start (the phone's renderer, the desktop, a web
// page) starts the game without knowing it, and finds the game's default writable folder by its name.
[[maybe_unused]] const bool kLaunchRegistered =
    (engine::Platform::setLauncher(launchGame),
     engine::FileUtils::getInstance().setApplicationName(AppDelegate::kApplicationName), true);

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JavaBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// The first call starts the platform with the frame size (and the asset source and writable folder
// handed over before), which launches the game; a later call is a new GL context, in which everything
// that lived in the old one is uploaded again while the game is untouched.
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeInit(JNIEnv* /*env*/,
                                                                                       jobject /*renderer*/, jint width,
                                                                                       jint height) {
    engine::Platform::shared().surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_setLoggedIn(JNIEnv*, jclass) {
    GameManager::getSharedGameManager()->setLoggedIn(true);
    logCallback("setLoggedIn");
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_setLoggedOut(JNIEnv*, jclass) {
    GameManager::getSharedGameManager()->setLoggedIn(false);
    logCallback("setLoggedOut");
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_setSyncFinished(JNIEnv*, jclass) {
    GameManager::getSharedGameManager()->setSyncFinished(true);
    logCallback("setSyncFinished");
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_addCoins(JNIEnv*, jclass, jint coins) {
    GameManager* gm = GameManager::getSharedGameManager();
    gm->grantCoins(static_cast<uint32_t>(coins));
    gm->setNewTJCoins(static_cast<uint32_t>(coins));
    Json::Value fields(Json::objectValue);
    fields["coins"] = coins;
    logCallback("addCoins", fields);
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_likeRewarded(JNIEnv*, jclass) {
    GameManager* gm = GameManager::getSharedGameManager();
    GameManager::Step step = gm->beginStep();
    gm->setFBLike();
    gm->grantCoins(kLikeReward);
    step.commit();
    gm->setNewCoins(kLikeReward);
    logCallback("likeRewarded");
}
}
