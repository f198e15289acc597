/*
 * Checks and converts what the Java renderer passes in, then forwards it to the shared
 * engine::Platform. Touch positions go through onFrame, pointer arrays through touchArrays and
 * strings through utf8; the last two refuse bad input before the platform sees it. Entries without
 * a result report a refusal in the log alone, while those returning jboolean also tell Java.
 * Between calls this code remembers just the back key's state and, on Android, a reference to the
 * asset manager.
 */
#include "hosts/android/EngineRendererEntries.h"

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformLog.h"

#ifdef __ANDROID__
#include <android/asset_manager_jni.h>

#include "engine/io/AssetSource.h"
#endif

namespace {

constexpr jint kKeycodeBack = 4;
// True from a back key's first down to its up. It has no lock, which relies on both key entries
// running on the same thread.
bool backKeyDown = false;

engine::Platform& platform() { return engine::Platform::shared(); }

// Converts the position on arrival, from pixels of the view to the engine's frame, so a touch is
// placed by the surface size known at that moment. A size change must therefore reach the platform
// before the touches that follow it.
engine::TouchPoint onFrame(jint id, jfloat x, jfloat y) {
    return engine::TouchPoint{int(id), platform().surfaceToFrame(engine::Vec2{float(x), float(y)})};
}

// The Java string as UTF-8, or empty (with a line in the log) for null or "".
std::string utf8(JNIEnv* env, jstring text, const char* what) {
    if (!text) {
        engine::platformLog(std::string(what) + ": refused a null string");
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};  // out of memory: the VM has an exception pending for the caller
    // The copy has to be made before the release below, after which chars may no longer be read.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    if (out.empty()) engine::platformLog(std::string(what) + ": refused an empty string");
    return out;
}

using Entry = void (engine::Platform::*)(std::span<const engine::TouchPoint>);

// Arrays of pointers, copied onto the stack: the touch path allocates nothing.
void touchArrays(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, Entry entry, const char* what) {
    // Checked before any JNI call, since GetArrayLength must not be given null.
    if (!ids || !xs || !ys) {
        engine::platformLog(std::string(what) + ": refused a null array");
        return;
    }
    const jsize n = env->GetArrayLength(ids);
    // The three arrays are parallel: index i describes one pointer in each. With 2 ids and 1 x,
    // the second pointer would have no position, so the whole call is dropped rather than cut to
    // the shorter length.
    if (env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) {
        engine::platformLog(std::string(what) + ": the id and position arrays differ in length");
        return;
    }
    // No pointers is not an error: nothing is logged and the platform isn't called.
    if (n == 0) return;
    // Keeps n within the fixed buffers below. Too many pointers refuse the whole event; passing on
    // the first few would leave the others without their move or cancel.
    if (n > engine::Platform::kMaxPointers) {
        engine::platformLog(std::string(what) + ": refused " + std::to_string(n) + " pointers at once");
        return;
    }
    jint idBuf[engine::Platform::kMaxPointers];
    jfloat xBuf[engine::Platform::kMaxPointers], yBuf[engine::Platform::kMaxPointers];
    // Region calls copy into our own memory, so there is nothing to release afterwards, and n was
    // checked against each array, so none of them can run out of bounds.
    env->GetIntArrayRegion(ids, 0, n, idBuf);
    env->GetFloatArrayRegion(xs, 0, n, xBuf);
    env->GetFloatArrayRegion(ys, 0, n, yBuf);
    engine::TouchPoint points[engine::Platform::kMaxPointers];
    // Only the first n points are filled and the span covers just those. It refers to this stack
    // array, so it is valid only until the call returns.
    for (jsize i = 0; i < n; ++i) points[i] = onFrame(idBuf[i], xBuf[i], yBuf[i]);
    (platform().*entry)(std::span<const engine::TouchPoint>(points, size_t(n)));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeSurfaceChanged(JNIEnv*, jobject,
                                                                                                 jint width,
                                                                                                 jint height) {
    platform().surfaceResized(width, height);
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeDrawFrame(JNIEnv*, jobject) {
    platform().frameByClock();
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesBegan(JNIEnv*, jobject,
                                                                                               jint id, jfloat x,
                                                                                               jfloat y) {
    // One pointer is passed as a span of length 1 over this local, so the platform gets the same
    // type as from the array entries. The span must not be used after the call.
    const engine::TouchPoint point = onFrame(id, x, y);
    platform().touchesBegan({&point, 1});
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesEnded(JNIEnv*, jobject,
                                                                                               jint id, jfloat x,
                                                                                               jfloat y) {
    const engine::TouchPoint point = onFrame(id, x, y);
    platform().touchesEnded({&point, 1});
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesMoved(JNIEnv* env, jobject,
                                                                                               jintArray ids,
                                                                                               jfloatArray xs,
                                                                                               jfloatArray ys) {
    // The member pointer picks the platform call; moved and cancelled differ only in that and in
    // the name used in log lines.
    touchArrays(env, ids, xs, ys, &engine::Platform::touchesMoved, "touches moved");
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesCancelled(JNIEnv* env, jobject,
                                                                                                   jintArray ids,
                                                                                                   jfloatArray xs,
                                                                                                   jfloatArray ys) {
    touchArrays(env, ids, xs, ys, &engine::Platform::touchesCancelled, "touches cancelled");
}

JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jobject,
                                                                                              jint keyCode) {
    // Other keys are left to the Java side and don't touch backKeyDown, so a volume key pressed
    // while back is held doesn't disturb it.
    if (keyCode != kKeycodeBack) return JNI_FALSE;
    backKeyDown = true;  // a held key's repeats change nothing
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeKeyUp(JNIEnv*, jobject,
                                                                                            jint keyCode) {
    if (keyCode != kKeycodeBack) return JNI_FALSE;
    // A release without a press is still reported as taken, but does not fire. Down, down, up
    // therefore calls backKey once, and a second up only writes the log line.
    if (!backKeyDown) {
        engine::platformLog("key up: the back key was let go without being pressed");
        return JNI_TRUE;
    }
    backKeyDown = false;
    platform().backKey();
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativePause(JNIEnv*, jobject) {
    platform().enterBackground();
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeResume(JNIEnv*, jobject) {
    platform().enterForeground();
}

JNIEXPORT jboolean JNICALL
Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeSetAssetManager(JNIEnv* env, jobject, jobject assetManager) {
    if (!assetManager) {
        engine::platformLog("asset manager: refused a null AssetManager");
        return JNI_FALSE;
    }
#ifdef __ANDROID__
    // The source reads through the manager for the whole process: keep its Java side alive.
    static jobject kept = nullptr;
    // The reference passed in is valid only during this call, hence the global one. It is made
    // once and never deleted: repeated calls add no further references and go on using the first
    // manager, even if they pass another.
    if (!kept) kept = env->NewGlobalRef(assetManager);
    AAssetManager* manager = AAssetManager_fromJava(env, kept);
    if (!manager) {
        engine::platformLog("asset manager: the AssetManager has no native side");
        return JNI_FALSE;
    }
    std::string error;
    std::shared_ptr<const engine::AssetSource> source = engine::openAndroidAssetSource(manager, error);
    // error is filled by the opener and is the only account of the reason, so it goes to the log;
    // Java just gets false. The platform's current source is not touched.
    if (!source) {
        engine::platformLog("asset manager: " + error);
        return JNI_FALSE;
    }
    return platform().setAssetSource(std::move(source)) ? JNI_TRUE : JNI_FALSE;
#else
    (void)env;
    // Without Android's asset API even a valid manager is refused, so the host has to give a path
    // instead.
    engine::platformLog("asset manager: this build reads assets from a path (nativeSetAssetPath), not an AssetManager");
    return JNI_FALSE;
#endif
}

JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeSetAssetPath(JNIEnv* env, jobject,
                                                                                                   jstring path) {
    const std::string location = utf8(env, path, "asset path");
    // Covers null, "" and a failed conversion alike; utf8 has already logged the first two, and
    // the third leaves its exception to Java.
    if (location.empty()) return JNI_FALSE;
    return platform().setAssetSource(location) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeSetWritableFolder(JNIEnv* env,
                                                                                                        jobject,
                                                                                                        jstring path) {
    const std::string folder = utf8(env, path, "writable folder");
    if (folder.empty()) return JNI_FALSE;
    // The platform has the last word: a non-empty folder can still be turned down, and Java learns
    // it from the result.
    return platform().setWritableFolder(folder) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeLowMemory(JNIEnv*, jobject) {
    platform().lowMemory();
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeShutDown(JNIEnv*, jobject) {
    platform().shutDown();
}
}
