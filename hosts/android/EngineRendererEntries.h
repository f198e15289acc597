#pragma once
// The phone's side of the engine's platform surface: the native methods of the Java class
// com.ostrelworks.ridgefall.engine.EngineRenderer beside its nativeInit (game/app/EntryPoints.h). Each is
// a thin wrapper over engine::Platform and runs on the GL thread; the Java side queues what the UI
// thread sees (touches, keys, pause and resume, low memory) onto it.
//
// Order as the Java side calls them: nativeSetAssetManager or nativeSetAssetPath and nativeSetWritableFolder
// before the first nativeInit; then per surface nativeInit, nativeSurfaceChanged; each frame
// nativeDrawFrame, which measures its own time on a steady clock.
//
// Touch locations are pixels of the GL view from its top-left corner. Began and ended carry one pointer
// (Android reports them one at a time); moved and cancelled take arrays of the same length.
// A bad call (before nativeInit, a pointer that never went down, a size of zero or less, a null or empty
// string, arrays of different lengths, an asset source that cannot be opened) writes one line to the log
// and changes nothing.

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeSurfaceChanged(JNIEnv* env,
                                                                                                 jobject renderer,
                                                                                                 jint width,
                                                                                                 jint height);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeDrawFrame(JNIEnv* env,
                                                                                            jobject renderer);

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesBegan(JNIEnv* env,
                                                                                               jobject renderer,
                                                                                               jint id, jfloat x,
                                                                                               jfloat y);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesEnded(JNIEnv* env,
                                                                                               jobject renderer,
                                                                                               jint id, jfloat x,
                                                                                               jfloat y);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesMoved(
    JNIEnv* env, jobject renderer, jintArray ids, jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeTouchesCancelled(
    JNIEnv* env, jobject renderer, jintArray ids, jfloatArray xs, jfloatArray ys);

// Android key codes; KEYCODE_BACK (4) is the game's back key, which fires when it is let go after a press
// (holding it down repeats nothing). True when the game took the key.
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeKeyDown(JNIEnv* env,
                                                                                              jobject renderer,
                                                                                              jint keyCode);
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeKeyUp(JNIEnv* env,
                                                                                            jobject renderer,
                                                                                            jint keyCode);

// The activity's onPause and onResume: the application's background and foreground.
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativePause(JNIEnv* env, jobject renderer);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeResume(JNIEnv* env, jobject renderer);

// The APK's android.content.res.AssetManager (Android builds only; elsewhere refused), or a path to an
// APK, a zip with the assets under assets/, or a folder. True when the source can be used.
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeSetAssetManager(
    JNIEnv* env, jobject renderer, jobject assetManager);
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeSetAssetPath(JNIEnv* env,
                                                                                                   jobject renderer,
                                                                                                   jstring path);
// Context.getFilesDir(): the progress store and the leaderboard live there.
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeSetWritableFolder(
    JNIEnv* env, jobject renderer, jstring path);

// onLowMemory / onTrimMemory: textures no node uses are dropped.
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeLowMemory(JNIEnv* env,
                                                                                            jobject renderer);

// The activity is finishing: the game ends as at a process's exit (a run on screen credits itself).
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeShutDown(JNIEnv* env,
                                                                                           jobject renderer);
}
