#include "game/app/EntryPoints.h"

#include <json/value.h>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/jni/JavaBridge.h"
#include "engine/render/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/progress/GameManager.h"

namespace {

constexpr uint32_t kLikeReward = 2000;

void logCallback(const char* name, const Json::Value& fields = Json::Value(Json::objectValue)) {
    Json::Value event = fields;
    event["name"] = name;
    engine::EventLog::emit("platform_callback", event);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JavaBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeInit(JNIEnv* /*env*/,
                                                                                      jobject /*renderer*/,
                                                                                      jint width, jint height) {
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        engine::Director::getInstance().setFrameSize(static_cast<float>(width), static_cast<float>(height));
        app = new AppDelegate();  // lives for the whole process, as the running application
        app->run();
        return;
    }
    // A new GL context: everything that lived in the old one is uploaded again; the game is untouched.
    engine::TextureCache::shared().reloadAll();
    Json::Value fields(Json::objectValue);
    fields["width"] = width;
    fields["height"] = height;
    engine::EventLog::emit("gl_context_recreated", fields);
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
    gm->addCoins(static_cast<uint32_t>(coins));
    gm->setNewTJCoins(static_cast<uint32_t>(coins));
    Json::Value fields(Json::objectValue);
    fields["coins"] = coins;
    logCallback("addCoins", fields);
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_likeRewarded(JNIEnv*, jclass) {
    GameManager* gm = GameManager::getSharedGameManager();
    gm->setFBLike();
    gm->addCoins(kLikeReward);
    gm->setNewCoins(kLikeReward);
    logCallback("likeRewarded");
}
}
