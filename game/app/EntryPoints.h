#pragma once
// The game library's entry points with C linkage. On a phone the Java side calls them. Hosts without
// Java start the game through the engine's platform surface (engine/platform), which runs the same start:
// the library registers its launcher there when it is loaded.

#include <jni.h>

extern "C" {

// Hands the Java VM to the engine's bridge.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// Called each time the GL surface is created, with its size in pixels. The first call starts the game;
// a later one means the GL context was re-created: textures and programs are reloaded and nothing else
// changes.
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeInit(JNIEnv* env, jobject renderer,
                                                                                       jint width, jint height);

// The application layer's callbacks (class JNIFunctions).
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_setLoggedIn(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_setLoggedOut(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_setSyncFinished(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_addCoins(JNIEnv* env, jclass cls, jint coins);
// The like offer was taken up: pays its 2000 coins.
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_JNIFunctions_likeRewarded(JNIEnv* env, jclass cls);
}
