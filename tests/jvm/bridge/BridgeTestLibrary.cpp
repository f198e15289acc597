// The shared library the bridge harness loads: JNI_OnLoad hands the VM to the bridge, and one native
// method makes the bridge calls whose results the Java side checks.
#include <jni.h>

#include <string>
#include <string_view>
#include <thread>

#include "engine/jni/JavaBridge.h"

using engine::JavaBridge;

namespace {

constexpr const char* kHarness = "bridgetest/BridgeHarness";
constexpr const char* kWithText = "(Ljava/lang/String;)V";

jstring JNICALL runBridgeCalls(JNIEnv* env, jclass, jint repeats) {
    std::string problems;
    const auto check = [&](bool ok, const char* what) {
        if (!ok) problems += std::string(what) + "; ";
        if (env->ExceptionCheck()) {
            problems += std::string(what) + " left an exception pending; ";
            env->ExceptionClear();
        }
    };

    check(JavaBridge::getEnv() == env, "getEnv gives the calling thread's environment");
    check(JavaBridge::callStaticVoid(kHarness, "ping", "()V"), "ping");
    check(JavaBridge::callStaticVoid(kHarness, "received", kWithText, "Zażółć gęślą jaźń"), "Polish text");
    check(JavaBridge::callStaticVoid(kHarness, "received", kWithText, "🚙 🏁 日本語"), "emoji and CJK");
    check(JavaBridge::callStaticVoid(kHarness, "received", kWithText, ""), "empty text");
    check(JavaBridge::callStaticVoid(kHarness, "received", kWithText, std::string_view("nul\0inside", 10)),
          "text with a NUL");

    check(!JavaBridge::callStaticVoid("bridgetest/NoSuchClass", "ping", "()V"), "missing class skipped");
    check(!JavaBridge::callStaticVoid("bridgetest/NoSuchClass", "received", kWithText, "x"),
          "missing class with text skipped");
    check(!JavaBridge::callStaticVoid(kHarness, "noSuchMethod", "()V"), "missing method skipped");
    check(!JavaBridge::callStaticVoid(kHarness, "received", "()V"), "method with another signature skipped");
    check(!JavaBridge::callStaticVoid(kHarness, "ping", "(I)V"), "unsupported signature skipped");
    check(JavaBridge::callStaticVoid(kHarness, "thrower", "()V"), "throwing method called");

    // Every local reference must be released, or these calls pile thousands up in this one native frame
    // (the harness runs under -Xcheck:jni, which reports that).
    bool all = true;
    for (jint i = 0; i < repeats; ++i) {
        all = JavaBridge::callStaticVoid(kHarness, "tally", kWithText, "x") && all;
        all = !JavaBridge::callStaticVoid(kHarness, "noSuchMethod", kWithText, "x") && all;
    }
    check(all, "repeated calls");

    // A thread the VM has never seen is attached for the call and detached when it ends.
    bool fromThread = false;
    std::thread worker(
        [&] { fromThread = JavaBridge::callStaticVoid(kHarness, "received", kWithText, "from another thread ✓"); });
    worker.join();
    check(fromThread, "call from a native thread");

    // A registered handler answers instead of the Java method.
    int handled = 0;
    JavaBridge::registerHandler(kHarness, "ping", [&](const std::string* argument) { handled += argument ? 10 : 1; });
    check(JavaBridge::callStaticVoid(kHarness, "ping", "()V") && handled == 1, "handler takes precedence");
    JavaBridge::unregisterHandler(kHarness, "ping");

    return env->NewStringUTF(problems.c_str());
}

}  // namespace

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JavaBridge::setJavaVM(vm);
    JNIEnv* env = JavaBridge::getEnv();
    if (!env) return JNI_ERR;
    jclass harness = env->FindClass(kHarness);
    if (!harness) return JNI_ERR;
    const JNINativeMethod methods[] = {
        {const_cast<char*>("runBridgeCalls"), const_cast<char*>("(I)Ljava/lang/String;"),
         reinterpret_cast<void*>(&runBridgeCalls)},
    };
    const jint registered = env->RegisterNatives(harness, methods, 1);
    env->DeleteLocalRef(harness);
    return registered == JNI_OK ? JNI_VERSION_1_6 : JNI_ERR;
}
