/*
 * Exercises the bridge with no Java VM set, where a static call either reaches a C++ handler
 * registered for its class and method or is skipped and returns false. The fixture clears the VM
 * pointer before each of its tests, and the tests then register handlers, make calls and look at
 * what arrived. Calls also show up in EventLog as one JSON object per line, which one test
 * captures and parses. The UTF-8 to UTF-16 conversion is checked apart from all this, as it needs
 * no VM and no handlers.
 */
#include "engine/jni/JavaBridge.h"

#include <gtest/gtest.h>

#include <json/reader.h>

#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EventLog.h"
#include "tests/support/ProcessStateTest.h"

using engine::JavaBridge;

namespace {

constexpr const char* kSocial = "com/example/app/SocialManager";

class JavaBridgeWithoutVm : public testsupport::EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        // Comes after the base setup, so the pointer is null whatever that step did.
        JavaBridge::setJavaVM(nullptr);
    }
};

TEST_F(JavaBridgeWithoutVm, CallsAreSkippedUnlessAHandlerAnswers) {
    EXPECT_EQ(JavaBridge::getEnv(), nullptr);
    EXPECT_FALSE(JavaBridge::callStaticVoid(kSocial, "nativeLogin", "()V"));
    EXPECT_FALSE(JavaBridge::callStaticVoid(kSocial, "nativeShare", "(Ljava/lang/String;)V", "hi"));

    std::vector<std::optional<std::string>> calls;
    // The handler gets a null pointer when the call carries no text. Storing an optional keeps
    // that apart from an empty string.
    JavaBridge::registerHandler(kSocial, "nativeShare", [&](const std::string* text) {
        calls.emplace_back(text ? std::optional<std::string>(*text) : std::nullopt);
    });
    EXPECT_TRUE(JavaBridge::callStaticVoid(kSocial, "nativeShare", "(Ljava/lang/String;)V", "I drove 1234 m"));
    EXPECT_TRUE(JavaBridge::callStaticVoid(kSocial, "nativeShare", "()V"));
    // Same method name on another class, or another method on the same class: not this handler.
    EXPECT_FALSE(JavaBridge::callStaticVoid("com/example/app/Other", "nativeShare", "()V"));
    EXPECT_FALSE(JavaBridge::callStaticVoid(kSocial, "nativeLogin", "()V"));
    // Only the two answered calls are recorded; the calls to another class or method left no trace
    // here.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "I drove 1234 m");
    EXPECT_EQ(calls[1], std::nullopt);

    JavaBridge::unregisterHandler(kSocial, "nativeShare");
    EXPECT_FALSE(JavaBridge::callStaticVoid(kSocial, "nativeShare", "()V"));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(JavaBridgeWithoutVm, HandlersMayUseTheBridgeAndBeReplacedFromAnyThread) {
    int saves = 0;
    JavaBridge::registerHandler(kSocial, "nativeSaveToCloud", [&](const std::string*) { ++saves; });
    // A handler that calls through the bridge again must not deadlock.
    JavaBridge::registerHandler(kSocial, "nativeLogin", [](const std::string*) {
        JavaBridge::callStaticVoid(kSocial, "nativeSaveToCloud", "()V");
    });
    EXPECT_TRUE(JavaBridge::callStaticVoid(kSocial, "nativeLogin", "()V"));
    EXPECT_EQ(saves, 1);

    // Registers and removes a handler while the main thread calls it. The outcome of each call
    // depends on timing, so it is not checked; what matters is that neither loop crashes or hangs.
    std::thread other([] {
        for (int i = 0; i < 200; ++i) {
            JavaBridge::registerHandler(kSocial, "nativeLogout", [](const std::string*) {});
            JavaBridge::unregisterHandler(kSocial, "nativeLogout");
        }
    });
    for (int i = 0; i < 200; ++i) JavaBridge::callStaticVoid(kSocial, "nativeLogout", "()V");
    // A std::thread still joinable when destroyed ends the process, so the join has to come before
    // the test returns.
    other.join();
    JavaBridge::registerHandler(kSocial, "nativeSaveToCloud", [&](const std::string*) { saves += 100; });
    JavaBridge::callStaticVoid(kSocial, "nativeSaveToCloud", "()V");
    // The nested call gave 1 and the new handler adds 100. Had both handlers run, the sum would be
    // 102.
    EXPECT_EQ(saves, 101);  // the second registration replaced the first
}

TEST_F(JavaBridgeWithoutVm, EveryCallIsReportedWithItsOutcome) {
    JavaBridge::registerHandler(kSocial, "nativeShare", [](const std::string*) {});
    std::ostringstream log;
    engine::EventLog::setStream(&log);
    JavaBridge::callStaticVoid(kSocial, "nativeShare", "(Ljava/lang/String;)V", "I drove 1234 m");
    JavaBridge::callStaticVoid(kSocial, "nativeLogin", "()V");
    // Detached before reading, and before the local stream goes out of scope and leaves the log
    // with a dangling pointer.
    engine::EventLog::setStream(nullptr);

    std::istringstream lines(log.str());
    std::vector<Json::Value> events;
    for (std::string line; std::getline(lines, line);) {
        Json::Value event;
        ASSERT_TRUE(Json::Reader().parse(line, event)) << line;
        events.push_back(event);
    }
    ASSERT_EQ(events.size(), 2u) << log.str();
    EXPECT_EQ(events[0]["event"].asString(), "platform_call");
    EXPECT_EQ(events[0]["class"].asString(), kSocial);
    EXPECT_EQ(events[0]["method"].asString(), "nativeShare");
    EXPECT_EQ(events[0]["argument"].asString(), "I drove 1234 m");
    EXPECT_EQ(events[0]["outcome"].asString(), "handler");
    // A call without an argument has no such member at all, not an empty one.
    EXPECT_FALSE(events[1].isMember("argument"));
    EXPECT_EQ(events[1]["outcome"].asString(), "skipped");
}

TEST(JavaBridgeText, Utf8ToUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // A sequence cut short gives one U+FFFD for its valid start, but bytes that can never form a
    // character are replaced one by one: after E0 the byte 80 is not allowed, so E0 80 AF gives
    // three. U+1F699 less 0x10000 is 0xF699, which splits into D83D and DE99. Literals are split
    // before "a" because it would be read as another hex digit, and the explicit length 3 keeps
    // the embedded zero.
    const Case cases[] = {
        {"plain", u"plain"},
        {"Zażółć gęślą jaźń", u"Zażółć gęślą jaźń"},
        {"€", u"\u20AC"},
        {"🚙", u"\U0001F699"},  // a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xFF"
         "a",
         u"\uFFFDa"},                   // never a lead byte
        {"\x80\x80", u"\uFFFD\uFFFD"},  // stray continuations
        {"\xC3", u"\uFFFD"},            // cut short at the end
        {"\xE2\x82"
         "a",
         u"\uFFFDa"},                                       // cut short before ASCII: one replacement
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(JavaBridge::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
}

}  // namespace
