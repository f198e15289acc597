/*
 * Answers requests to run a static void Java method, either with a registered native handler or
 * through JNI. Both callStaticVoid overloads lead into dispatch, which looks in the mutex-guarded
 * handler map first and turns to callJava only when it finds no handler. callJava needs the VM
 * stored by setJavaVM and takes its environment from getEnv, which attaches an unknown thread and
 * leaves a thread-local object behind to detach it. A failed lookup clears its own Java exception
 * and returns false, which dispatch logs as "skipped".
 */
#include "engine/jni/JavaBridge.h"

#include "engine/core/EventLog.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Atomic because getEnv may read it on one thread while another stores it. Null makes callJava
// give up.
std::atomic<JavaVM*> javaVM{nullptr};

// Guards handlers. It is held for the map access alone, never while a handler is being called.
std::mutex handlersMutex;
std::map<std::string, JavaBridge::Handler> handlers;

// Class paths and method names never contain a newline.
std::string handlerKey(std::string_view classPath, std::string_view method) {
    std::string key(classPath);
    // Without the separator "ab" + "c" and "a" + "bc" would share the key "abc".
    key += '\n';
    key += method;
    return key;
}

// Detaches, when the thread ends, a thread that this bridge attached (and only such a thread).
struct AttachedThread {
    // Set by getEnv after a successful attach; it stays null on threads the VM already knew, so
    // their end detaches nothing.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// Local references die with this scope, whichever way it is left.
class LocalRef {
public:
    // Takes over the reference. Null is accepted, so a failed JNI call can be wrapped first and
    // tested through get() afterwards.
    LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
    ~LocalRef() {
        if (object_) env_->DeleteLocalRef(object_);
    }
    // A copy would delete the same local reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return object_; }

private:
    JNIEnv* env_;
    jobject object_;
};

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The size test demands the expected parameter list plus exactly one character, which must be V;
// it also keeps back() off an empty view. "()I" fails on its last character, and "()V" fails when
// a string is passed.
bool signatureFits(std::string_view signature, bool withString) {
    const std::string_view parameters = withString ? "(Ljava/lang/String;)" : "()";
    return signature.size() == parameters.size() + 1 && signature.substr(0, parameters.size()) == parameters &&
           signature.back() == 'V';
}

// Every call shows on the event log as "platform_call" with how it was answered: "handler", "java" or
// "skipped".
void logCall(std::string_view classPath, std::string_view method, const std::string_view* argument,
             const char* outcome) {
    if (!EventLog::isEnabled()) return;
    // Built from two pointers because a string_view need not end in NUL.
    const auto text = [](std::string_view s) { return Json::Value(s.data(), s.data() + s.size()); };
    Json::Value fields(Json::objectValue);
    fields["class"] = text(classPath);
    fields["method"] = text(method);
    // Left out for a call without an argument, while an empty string still appears as an empty
    // field.
    if (argument) fields["argument"] = text(*argument);
    fields["outcome"] = outcome;
    EventLog::emit("platform_call", fields);
}

}  // namespace

void JavaBridge::setJavaVM(JavaVM* vm) { javaVM.store(vm); }

JavaVM* JavaBridge::getJavaVM() { return javaVM.load(); }

JNIEnv* JavaBridge::getEnv() {
    JavaVM* vm = javaVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    // JNI_OK means the VM knows this thread, JNI_EDETACHED that it has to be attached first. Any
    // other answer, such as an unsupported version, gives null.
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("engine bridge"), nullptr};
    if (vm->AttachCurrentThread(&env, &args) != JNI_OK) return nullptr;
    // Set only once the attach has succeeded. Later calls on this thread get JNI_OK above, so
    // there is one attach to undo when the thread ends.
    attachedThread.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool JavaBridge::callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature) {
    return dispatch(classPath, method, signature, nullptr);
}

bool JavaBridge::callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                                std::string_view utf8Argument) {
    // The pointer is non-null even for empty text, which keeps an empty argument distinct from
    // none. The parameter outlives the call, so its address stays valid throughout.
    return dispatch(classPath, method, signature, &utf8Argument);
}

namespace {

bool callJava(std::string_view classPath, std::string_view method, std::string_view signature,
              const std::string_view* argument) {
    // CallStaticVoidMethod does not check its arguments against the signature, so a mismatch has
    // to be stopped here.
    if (!signatureFits(signature, argument != nullptr)) return false;
    JNIEnv* env = JavaBridge::getEnv();
    // A pending exception belongs to whoever raised it; no JNI call is allowed over it.
    if (!env || env->ExceptionCheck()) return false;
    // FindClass and GetStaticMethodID need NUL-terminated strings.
    const std::string classText(classPath), methodText(method), signatureText(signature);
    LocalRef cls(env, env->FindClass(classText.c_str()));
    if (!cls.get()) {
        // The failed lookup left an exception pending, which would stand in the way of the next
        // JNI call on this thread.
        clearException(env);
        return false;
    }
    const jmethodID id = env->GetStaticMethodID(static_cast<jclass>(cls.get()), methodText.c_str(),
                                                signatureText.c_str());
    if (!id) {
        clearException(env);
        return false;
    }
    if (argument) {
        // NewStringUTF would expect modified UTF-8, which encodes NUL and characters past U+FFFF
        // differently; UTF-16 through NewString avoids that.
        const std::u16string utf16 = JavaBridge::utf8ToUtf16(*argument);
        LocalRef text(env,
                      env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size())));
        if (!text.get()) {
            clearException(env);
            return false;
        }
        env->CallStaticVoidMethod(static_cast<jclass>(cls.get()), id, static_cast<jstring>(text.get()));
    } else {
        env->CallStaticVoidMethod(static_cast<jclass>(cls.get()), id);
    }
    // What the method throws is its own affair: the call was made.
    clearException(env);
    return true;
}

}  // namespace

bool JavaBridge::dispatch(std::string_view classPath, std::string_view method, std::string_view signature,
                          const std::string_view* argument) {
    Handler handler;
    {
        std::lock_guard lock(handlersMutex);
        // Copied, so the callable stays alive if another thread replaces or unregisters it after
        // the lock is released.
        if (auto it = handlers.find(handlerKey(classPath, method)); it != handlers.end()) handler = it->second;
    }
    // An empty function falls through to Java, whether no entry was found or an empty one was
    // registered. The signature is not examined on the handler path.
    if (handler) {
        // Logged before the handler runs, so calls it makes itself appear after this one. The Java
        // path logs afterwards, because its outcome is known only then.
        logCall(classPath, method, argument, "handler");
        // Called outside the lock so that a handler may itself use the bridge.
        if (argument) {
            // This copy lives until the handler returns, so a handler that needs the text longer
            // must copy it.
            const std::string text(*argument);
            handler(&text);
        } else {
            handler(nullptr);
        }
        return true;
    }
    const bool called = callJava(classPath, method, signature, argument);
    logCall(classPath, method, argument, called ? "java" : "skipped");
    return called;
}

void JavaBridge::registerHandler(std::string classPath, std::string method, Handler handler) {
    std::lock_guard lock(handlersMutex);
    // A second registration for the same pair replaces the first.
    handlers[handlerKey(classPath, method)] = std::move(handler);
}

void JavaBridge::unregisterHandler(std::string_view classPath, std::string_view method) {
    std::lock_guard lock(handlersMutex);
    if (auto it = handlers.find(handlerKey(classPath, method)); it != handlers.end()) handlers.erase(it);
}

void JavaBridge::clearHandlers() {
    std::lock_guard lock(handlersMutex);
    handlers.clear();
}

std::u16string JavaBridge::utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two, and a bad
    // sequence of at least one byte gives one.
    out.reserve(utf8.size());
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(utf8[i]); };
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t lead = byte(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
        uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            // Neither a stray continuation byte (80 to BF) nor C0, C1 or F5 to FF can begin a
            // sequence, so just this one byte is consumed.
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        size_t taken = 1;
        // Stops before the first byte that does not fit, which is then read as a new lead. E2 82
        // 41 stops with taken at 2 and gives U+FFFD, then "A".
        for (; taken < length && i + taken < utf8.size(); ++taken) {
            const uint8_t next = byte(i + taken);
            const uint8_t lo = taken == 1 ? low : 0x80, hi = taken == 1 ? high : 0xBF;
            if (next < lo || next > hi) break;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        i += taken;
        if (taken < length) {
            out.push_back(u'\uFFFD');
            continue;
        }
        // Past U+FFFF a surrogate pair is needed. U+1F600 leaves 0xF600, whose upper bits 0x3D
        // give D83D and lower bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

}  // namespace engine
