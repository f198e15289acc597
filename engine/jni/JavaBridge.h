#pragma once
// Calls from native code to static void methods of the Java application layer, fire-and-forget.
//
// The library that the JVM loads exports JNI_OnLoad itself and hands the VM over with setJavaVM. A call
// names the class path ("com/example/Foo"), the method and its JNI signature; it takes no argument
// ("()V") or one string ("(Ljava/lang/String;)V") given as UTF-8, which reaches Java as UTF-16 so that
// any text survives. A class or method that is missing, a signature that does not fit the call, or an
// exception thrown by the method is skipped silently: the pending Java exception is cleared and every
// local reference made is released.
//
// Without a VM (the desktop) every call is skipped, unless a handler is registered for that class and
// method: it then answers the call instead. A registered handler also takes precedence over a VM.
// All members are safe to call from any thread; a thread the VM does not know is attached on first
// use and detached when it ends. Every call is reported on the event log as "platform_call" with its
// class, method, argument (if any) and outcome ("handler", "java" or "skipped").

#include <jni.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class JavaBridge {
public:
    // The argument is null for a call without one.
    using Handler = std::function<void(const std::string* argument)>;

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread if needed; null without a VM.
    static JNIEnv* getEnv();

    // True when a handler or the Java method was called.
    static bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature);
    static bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                               std::string_view utf8Argument);

    static void registerHandler(std::string classPath, std::string method, Handler handler);
    static void unregisterHandler(std::string_view classPath, std::string_view method);
    static void clearHandlers();

    // Invalid UTF-8 (stray or truncated sequences, overlong forms, encoded surrogates, values past
    // U+10FFFF) becomes U+FFFD, one per maximal bad sequence.
    static std::u16string utf8ToUtf16(std::string_view utf8);

private:
    static bool dispatch(std::string_view classPath, std::string_view method, std::string_view signature,
                         const std::string_view* argument);
};

}  // namespace engine
