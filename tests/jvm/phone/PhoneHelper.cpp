// Test-only natives for the phone harness: the GL context a phone's GLSurfaceView would make (an EGL
// pbuffer on Mesa, no window), screenshots of the frame just drawn, where a menu item is, the event log
// to a file, and fixed frame times so that the run repeats the desktop host's frame for frame.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <jni.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"
#include "hosts/desktop/MenuItemFinder.h"

namespace {

EGLDisplay display = EGL_NO_DISPLAY;
EGLConfig config = nullptr;
EGLContext context = EGL_NO_CONTEXT;
EGLSurface surface = EGL_NO_SURFACE;
std::unique_ptr<std::ofstream> eventFile;

bool fail(const char* what) {
    std::fprintf(stderr, "phone helper: %s failed (EGL error 0x%x)\n", what, unsigned(eglGetError()));
    return false;
}

bool ensureDisplay() {
    if (display != EGL_NO_DISPLAY) return true;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT lookup");
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("surfaceless display");
    if (!eglInitialize(display, nullptr, nullptr)) return fail("eglInitialize");
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return fail("RGBA8 pbuffer config");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI");
    return true;
}

bool makeSurface(int width, int height) {
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE) return fail("pbuffer surface");
    if (!eglMakeCurrent(display, surface, surface, context)) return fail("eglMakeCurrent");
    return true;
}

void dropSurface() {
    if (surface == EGL_NO_SURFACE) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, surface);
    surface = EGL_NO_SURFACE;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_makeContext(JNIEnv*, jclass, jint w, jint h);
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_resizeSurface(JNIEnv*, jclass, jint w, jint h);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_destroyContext(JNIEnv*, jclass);
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_screenshot(JNIEnv*, jclass, jstring path);
JNIEXPORT jfloatArray JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_findItem(JNIEnv*, jclass, jstring frame);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_openEventLog(JNIEnv*, jclass, jstring path);
JNIEXPORT jstring JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_runningLayer(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_closeEventLog(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_fixedFrameTime(JNIEnv*, jclass, jdouble seconds);

// A new context and a pbuffer surface of that size, current on the calling thread (the GL thread).
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_makeContext(JNIEnv*, jclass, jint w, jint h) {
    if (!ensureDisplay()) return JNI_FALSE;
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    if (context == EGL_NO_CONTEXT) return fail("GLES 2 context");
    return makeSurface(w, h) ? JNI_TRUE : JNI_FALSE;
}

// The same context on a surface of a new size, as when a phone's view changes size.
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_resizeSurface(JNIEnv*, jclass, jint w, jint h) {
    dropSurface();
    return makeSurface(w, h) ? JNI_TRUE : JNI_FALSE;
}

// The context goes with everything in it, as a phone's does when its surface is destroyed.
JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_destroyContext(JNIEnv*, jclass) {
    dropSurface();
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    context = EGL_NO_CONTEXT;
}

// The frame just drawn (the letterboxed frame, without bars) as PNG.
JNIEXPORT jboolean JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_screenshot(JNIEnv* env, jclass, jstring path) {
    const char* chars = env->GetStringUTFChars(path, nullptr);
    const std::string file(chars);
    env->ReleaseStringUTFChars(path, chars);
    const engine::GlesRenderer* gles = engine::Platform::shared().gles();
    std::string error;
    if (!gles || !engine::Screenshot::save(*gles, file, &error)) {
        std::fprintf(stderr, "phone helper: screenshot %s: %s\n", file.c_str(), gles ? error.c_str() : "no renderer");
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

// Where the visible, enabled menu item showing that frame is, in frame pixels from the top left; null
// when there is none.
JNIEXPORT jfloatArray JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_findItem(JNIEnv* env, jclass, jstring frame) {
    const char* chars = env->GetStringUTFChars(frame, nullptr);
    const std::string name(chars);
    env->ReleaseStringUTFChars(frame, chars);
    auto& director = engine::Director::getInstance();
    const auto centre = host::findMenuItemCentre(director.runningScene(), name);
    if (!centre) return nullptr;
    const engine::Vec2 pixels = director.convertWorldToFrame(*centre);
    jfloatArray out = env->NewFloatArray(2);
    const jfloat xy[2] = {pixels.x, pixels.y};
    env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

// The class of the running scene's first layer, as the event log names scenes ("MenuScene"); empty
// while a transition runs or before the first scene.
JNIEXPORT jstring JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_runningLayer(JNIEnv* env, jclass) {
    auto& director = engine::Director::getInstance();
    engine::Scene* scene = director.isTransitionRunning() ? nullptr : director.runningScene();
    std::string name;
    if (scene)
        for (engine::Node* child : scene->children())
            if (dynamic_cast<engine::Layer*>(child)) {
                name = child->className();
                break;
            }
    return env->NewStringUTF(name.c_str());
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_openEventLog(JNIEnv* env, jclass, jstring path) {
    const char* chars = env->GetStringUTFChars(path, nullptr);
    eventFile = std::make_unique<std::ofstream>(chars);
    env->ReleaseStringUTFChars(path, chars);
    engine::EventLog::setStream(eventFile.get());
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_closeEventLog(JNIEnv*, jclass) {
    engine::EventLog::setStream(nullptr);
    eventFile.reset();
}

JNIEXPORT void JNICALL Java_com_ostrelworks_ridgefall_phone_Phone_fixedFrameTime(JNIEnv*, jclass, jdouble seconds) {
    engine::Platform::shared().setFixedFrameTime(seconds);
}
}
