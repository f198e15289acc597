/*
 * Tests the timed input scripts of the desktop host, from text to calls. The parser turns lines
 * into commands sorted by time, or gives an error that names the line; the player then takes those
 * commands and, on each advance, passes the ones that are due to a target. A recording target
 * writes each call as a short string, so the tests can compare whole frames of calls. Commands
 * marked for the summary stay out of the timed run until they are asked for.
 */
#include "hosts/desktop/Script.h"

#include <gtest/gtest.h>

#include "hosts/desktop/ScriptPlayer.h"

using host::ScriptCommand;
using Kind = ScriptCommand::Kind;

namespace {

// A parse failure is reported with its message but does not stop the test; the caller then gets an
// empty list, so it should check the size before indexing.
std::vector<ScriptCommand> parseOk(const std::string& text) {
    std::string error;
    auto commands = host::parseScript(text, "s.txt", error);
    EXPECT_TRUE(commands) << error;
    return commands ? *commands : std::vector<ScriptCommand>{};
}

// Records what the player asks of the host, one line per call.
struct Recorder : host::ScriptTarget {
    std::vector<std::string> calls;
    // The menu items that a press can find; a press on another frame returns false.
    std::vector<std::string> menuFrames{"play.png"};
    // Set to false to make the context rebuild fail.
    bool glWorks = true;
    void touchDown(int id, float x, float y) override { add("down", id, x, y); }
    void touchMoved(int id, float x, float y) override { add("move", id, x, y); }
    void touchUp(int id, float x, float y) override { add("up", id, x, y); }
    void backKey() override { calls.push_back("back"); }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    void requestScreenshot(const std::string& path) override { calls.push_back("shot " + path); }
    // Writes only what differs from the default: the driver's name if it is not the ordinary
    // autopilot, the seed for the human-like driver alone, and the distance if it is not zero.
    // Seed 7 with limit 900 gives "autopilot on human 7 until 900".
    void setAutopilot(bool on, int until, host::BotChoice driver) override {
        std::string call = on ? "autopilot on" : "autopilot off";
        if (on && driver.kind != host::BotKind::Autopilot)
            call += std::string(" ") + host::BotDriver::name(driver.kind);
        if (on && driver.kind == host::BotKind::HumanLike) call += " " + std::to_string(driver.seed);
        if (until) call += " until " + std::to_string(until);
        calls.push_back(call);
    }
    void quit() override { calls.push_back("quit"); }
    // The error text is filled in on success too, so the player has to go by the returned value
    // and not by whether the text is empty.
    bool recreateGlContext(std::string& error) override {
        calls.push_back("glcontext");
        error = "no display";
        return glWorks;
    }
    // The call is logged before the lookup, so a press that fails still leaves its line.
    bool press(const std::string& frame) override {
        calls.push_back("press " + frame);
        return std::find(menuFrames.begin(), menuFrames.end(), frame) != menuFrames.end();
    }
    // Ids are written relative to the player's first touch id, so the first finger reads as 0
    // whatever that constant is. Coordinates are cut to whole numbers.
    void add(const char* what, int id, float x, float y) {
        calls.push_back(std::string(what) + " " + std::to_string(id - host::ScriptPlayer::kFirstTouchId) + " " +
                        std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
};

}  // namespace

TEST(Script, ParsesEveryCommandInTimeOrder) {
    const auto c = parseOk(
        "# a comment line\n"
        "at 2 quit\n"
        "at 0.5 touch 700 320 hold 1.5   # trailing comment\n"
        "\r\n"
        "at 0 down 10 20\n"
        "at 0.1 up 11 21\n"
        "at 1 back\n"
        "at 1 background\n"
        "at 1.2 foreground\n"
        "at 1.5 screenshot out/my shot#1.png\n"
        "at 1.6 autopilot on\n"
        "at 1.7 press btn_play.png\n"
        "at 0.6 touch 1 2\n"
        "at 1.8 glcontext\n");
    // Fourteen lines of text hold twelve commands; the comment line and the blank one, which ends
    // in a carriage return, yield none.
    ASSERT_EQ(c.size(), 12u);
    // Sorted by time, with equal times left in written order: back and background are both at 1
    // and stay that way round.
    const Kind order[] = {Kind::Down,      Kind::Up,         Kind::Touch,      Kind::Touch,
                          Kind::Back,      Kind::Background, Kind::Foreground, Kind::Screenshot,
                          Kind::Autopilot, Kind::Press,      Kind::GlContext,  Kind::Quit};
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].kind, order[i]) << i;
    EXPECT_FLOAT_EQ(c[2].x, 700);
    EXPECT_FLOAT_EQ(c[2].y, 320);
    EXPECT_DOUBLE_EQ(c[2].hold, 1.5);
    // Sorting does not lose the source line: the touch is third in the text, counting the comment
    // line.
    EXPECT_EQ(c[2].line, 3);
    EXPECT_DOUBLE_EQ(c[3].hold, 0);
    // The path runs to the end of the line with its space, and a '#' inside a word belongs to it;
    // the one after the touch command, set off by spaces, began a comment.
    EXPECT_EQ(c[7].text, "out/my shot#1.png");
    EXPECT_TRUE(c[8].on);
    EXPECT_EQ(c[9].text, "btn_play.png");
}

TEST(Script, BadLinesAreNamedByNumber) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"touch 1 2", "line 1"},
        {"at\n", "line 1"},
        {"at x back", "'x'"},
        {"at -1 back", "'-1'"},
        {"\nat 1 jump", "line 2: unknown command 'jump'"},
        {"at 1 touch 5", "touch takes"},
        {"at 1 touch a b", "coordinates"},
        {"at 1 touch 1 2 hold", "touch takes"},
        {"at 1 touch 1 2 wait 3", "hold D"},
        {"at 1 down 1", "down takes"},
        {"at 1 back now", "back takes no arguments"},
        {"at 1 screenshot", "PATH"},
        {"at 1 autopilot maybe", "[until METRES] or off"},
        {"at 1 autopilot on until", "[until METRES] or off"},
        {"at 1 autopilot on robot", "[until METRES] or off"},
        {"at 1 autopilot on plain 5", "[until METRES] or off"},
        {"at 1 autopilot on human 1.5", "whole number"},
        {"at 1 autopilot on until -5", "positive distance"},
        {"at 1 autopilot off until 5", "positive distance"},
        {"at 1 press", "press takes"},
        {"at 1 press a b", "press takes"},
        {"at 1 glcontext now", "glcontext takes no arguments"},
        {"at soon back", "nor 'summary'"},
        {"at summary down 1 1", "need times"},
        {"at 1 up 3 4", "up without"},
        {"at 1 move 3 4", "move without"},
        {"at 1 down 1 1\nat 2 move 3", "move takes"},
        {"at 2 down 1 1\nat 1 up 1 1", "line 2: up without"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(host::parseScript(c.text, "s.txt", error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file name and line.
        EXPECT_EQ(error.rfind("s.txt line ", 0), 0u) << error;
    }
}

TEST(ScriptPlayer, PlaysCommandsWhenTheirTimeHasCome) {
    host::ScriptPlayer player(
        parseOk("at 0 touch 100 50\n"
                "at 0.05 down 10 10\n"
                "at 0.05 down 20 20\n"
                "at 0.05 move 25 30\n"
                "at 0.1 up 21 21\n"
                "at 0.1 up 11 11\n"
                "at 0.1 touch 5 5 hold 0.25\n"
                "at 0.2 screenshot a.png\n"
                "at 0.2 autopilot off\n"
                "at 0.2 autopilot on until 500\n"
                "at 0.25 autopilot on plain\n"
                "at 0.25 autopilot on human 7 until 900\n"
                "at 0.25 autopilot on human\n"
                "at 0.3 back\n"));
    Recorder r;
    std::vector<std::vector<std::string>> perFrame;
    // Steps at 20 frames a second, so frame 2 is time 0.1 and frame 5 is 0.25. The limit of 30
    // frames ends the loop even if the player never finishes.
    for (int frame = 0; frame < 30 && !player.finished(); ++frame) {
        r.calls.clear();
        ASSERT_TRUE(player.advance(frame / 20.0, r).ok);
        perFrame.push_back(r.calls);
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(perFrame[0], (V{"down 0 100,50"}));  // a tap is held for one frame...
    // The tap from frame 0 is released before the new downs are sent. Each down gets a fresh id,
    // and the move goes to touch 2 because that was pressed last.
    EXPECT_EQ(perFrame[1],
              (V{"up 0 100,50", "down 1 10,10", "down 2 20,20", "move 2 25,30"}));  // the latest down moves
    // The first up releases touch 2 and the next one touch 1, like a stack. The new touch gets id
    // 3, so released ids are not used again here.
    EXPECT_EQ(perFrame[2], (V{"up 2 21,21", "up 1 11,11", "down 3 5,5"}));          // ups match the latest down
    EXPECT_EQ(perFrame[4], (V{"shot a.png", "autopilot off", "autopilot on until 500"}));
    // A human-like driver with no seed in the script gets seed 1.
    EXPECT_EQ(perFrame[5], (V{"autopilot on plain", "autopilot on human 7 until 900", "autopilot on human 1"}));
    EXPECT_EQ(perFrame[6], (V{"back"}));
    EXPECT_EQ(perFrame[7], (V{"up 3 5,5"}));  // held from 0.1 to 0.35
    EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, QuitStopsAndAMissingMenuItemExitsThree) {
    Recorder r;
    host::ScriptPlayer quitting(parseOk("at 0 quit\nat 0 back\n"));
    EXPECT_TRUE(quitting.advance(0, r).ok);
    // Quit ends the batch at once: the back command is due at the same moment but is not played.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"quit"}));

    host::ScriptPlayer pressing(parseOk("at 0 press play.png\nat 1 press shop.png\n"));
    EXPECT_TRUE(pressing.advance(0, r).ok);
    const auto outcome = pressing.advance(1, r);
    EXPECT_FALSE(outcome.ok);
    // A missing menu item has its own exit code, 3, apart from the 1 used below for a failed
    // context.
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_NE(outcome.message.find("'shop.png'"), std::string::npos);
    EXPECT_NE(outcome.message.find("line 2"), std::string::npos);

    host::ScriptPlayer recreating(parseOk("at 0 glcontext\nat 1 glcontext\n"));
    EXPECT_TRUE(recreating.advance(0, r).ok);
    r.glWorks = false;
    const auto lost = recreating.advance(1, r);
    EXPECT_FALSE(lost.ok);
    EXPECT_EQ(lost.exitCode, 1);
    // The target's own error text must reach the outcome's message.
    EXPECT_NE(lost.message.find("no display"), std::string::npos);
}

TEST(ScriptPlayer, SummaryCommandsWaitForTheSummaryAndRunOnce) {
    host::ScriptPlayer player(parseOk("at summary screenshot end.png\nat 0 back\nat summary touch 5 5\n"));
    Recorder r;
    // A summary command has no time, so the host has to ask whether any exist before it knows to
    // play them.
    EXPECT_TRUE(player.hasSummaryCommands());
    ASSERT_TRUE(player.advance(0, r).ok);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"back"}));
    EXPECT_TRUE(player.finished());  // every timed command ran; the summary's wait
    r.calls.clear();
    ASSERT_TRUE(player.playSummary(30, r).ok);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"shot end.png", "down 0 5,5"}));
    EXPECT_FALSE(player.finished());  // the tap is still down
    r.calls.clear();
    // The summary touch started at 30 is released by an ordinary advance, so the host must go on
    // advancing after it plays the summary.
    ASSERT_TRUE(player.advance(30.02, r).ok);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"up 0 5,5"}));
    EXPECT_TRUE(player.finished());
    r.calls.clear();
    // A second call plays nothing, since the summary commands were used up by the first.
    ASSERT_TRUE(player.playSummary(40, r).ok);
    EXPECT_TRUE(r.calls.empty());
}
