/*
 * Captures the event log in a string stream and parses it back as JSON, one object per line. That
 * checks the format, the escaping, the locking between threads and the events the director writes
 * when scenes change. The log's stream is shared by the whole process, so the fixture sets it
 * before each test and clears it afterwards.
 */
#include "engine/core/EventLog.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <sstream>
#include <thread>

#include "CoreTestSupport.h"
#include "engine/core/TransitionScene.h"

namespace engine {
namespace {

// Every line must parse by itself. One that does not is reported with its text and still adds an
// entry, so the count remains the number of lines.
std::vector<Json::Value> parseLines(const std::string& text) {
    std::vector<Json::Value> events;
    std::istringstream in(text);
    std::string line;
    Json::CharReaderBuilder builder;
    while (std::getline(in, line)) {
        Json::Value v;
        std::string errors;
        std::istringstream one(line);
        EXPECT_TRUE(Json::parseFromStream(builder, one, &v, &errors)) << line << errors;
        events.push_back(v);
    }
    return events;
}

// Adds nothing to Layer but a type of its own, whose name the log should show for the scene.
class MenuLayer : public Layer {
public:
    static MenuLayer* create() {
        auto* l = new MenuLayer();
        l->init();
        l->autorelease();
        return l;
    }
};

class EventLogTest : public testing::DirectorTest {
protected:
    void SetUp() override {
        testing::DirectorTest::SetUp();
        EventLog::setStream(&out);
    }
    void TearDown() override {
        // The stream is a member of the fixture, so the log must let go of it before the fixture
        // is destroyed.
        EventLog::setStream(nullptr);
        testing::DirectorTest::TearDown();
    }
    std::ostringstream out;
};

TEST_F(EventLogTest, OneJsonObjectPerLineWithTimeEventAndFields) {
    EventLog::setGameTime(12.5);
    // The quotes and the line break in the value must be escaped, or the event would spread over
    // two lines and fail to parse.
    EventLog::emit("store_write", {{"key", "coins \"total\"\n"}, {"value", 1500}});
    EventLog::emit("plain");
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix:
    // time first, with three decimals, then the event name.
    EXPECT_EQ(text.rfind("{\"t\":12.500,\"event\":\"store_write\",", 0), 0u) << text;
    auto events = parseLines(text);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["key"].asString(), "coins \"total\"\n");
    EXPECT_EQ(events[0]["value"].asInt(), 1500);
    EXPECT_EQ(events[1]["event"].asString(), "plain");

    EventLog::setStream(nullptr);
    EventLog::emit("unseen");
    // With no stream set the event is dropped, so the text still holds two lines.
    EXPECT_EQ(parseLines(out.str()).size(), 2u);
}

TEST_F(EventLogTest, LinesFromSeveralThreadsNeverInterleave) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                Json::Value fields;
                fields["thread"] = t;
                // Lengths from 0 to 199 vary the size of the writes, and four threads of 200
                // events must give 800 whole lines.
                fields["text"] = std::string(static_cast<size_t>(i), 'x');
                EventLog::emit("tick", fields);
            }
        });
    for (auto& thread : threads) thread.join();
    auto events = parseLines(out.str());
    ASSERT_EQ(events.size(), 800u);
    for (const auto& e : events) EXPECT_EQ(e["event"].asString(), "tick");
}

TEST_F(EventLogTest, TheDirectorNamesTheFirstLayerOfEachSceneItShows) {
    director.runWithScene(testing::sceneWith(MenuLayer::create()));
    frames(1);
    director.pushScene(TransitionFade::create(1.f, testing::sceneWith(Layer::create())));
    // One frame starts the fade and 60 complete it, so the pop is not held back by a running
    // transition.
    frames(61);
    director.popSceneWithFade(1.f);
    frames(1);
    auto events = parseLines(out.str());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"].asString(), "scene_run");
    EXPECT_EQ(events[0]["scene"].asString(), "MenuLayer");
    EXPECT_EQ(events[1]["event"].asString(), "scene_pushed");
    // The name comes from the pushed scene's layer and not from the fade wrapped around it.
    EXPECT_EQ(events[1]["scene"].asString(), "Layer");
    EXPECT_EQ(events[2]["event"].asString(), "scene_popped");
    EXPECT_EQ(events[2]["scene"].asString(), "Layer");
    EXPECT_EQ(events[2]["to"].asString(), "MenuLayer");
    // The pop is logged in the frame that starts its fade, the last one run, so its time equals
    // the director's total up to the three decimals written.
    EXPECT_NEAR(events[2]["t"].asDouble(), director.totalTime(), 1e-3);
}

}  // namespace
}  // namespace engine
