#pragma once
// What the window and the headless runner share around each frame: the script, when to stop, the
// screenshots asked for, the figures of --stats and the exit code.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/desktop/FrameStats.h"
#include "hosts/desktop/GameHost.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/Script.h"
#include "hosts/desktop/ScriptPlayer.h"

namespace host {

class RunSession {
public:
    // A headless run with neither --seconds, --frames nor a script stops after this much game time.
    static constexpr double kDefaultHeadlessSeconds = 10.0;
    static constexpr double kHeadlessFramesPerSecond = 60.0;

    RunSession(const HostOptions& options, std::vector<ScriptCommand> script, bool headless);

    bool start(std::string& error) { return host_.start(error); }
    GameHost& host() { return host_; }

    // Before the frame: plays what the script has due. False when the run is over.
    bool beginFrame();
    // saveScreenshot(path, error) writes the frame just drawn.
    using ScreenshotSaver = std::function<bool(const std::string& path, std::string& error)>;
    // After the frame of dt seconds was drawn. False when the run is over.
    bool endFrame(double dt, double cpuMilliseconds, size_t drawCalls, const ScreenshotSaver& saveScreenshot);

    // Prints the stats line if asked for; the process's exit code.
    int finish();

    double gameTime() const { return gameTime_; }
    long framesRun() const { return frames_; }

private:
    bool stop(int exitCode, std::string message = {});

    HostOptions options_;
    GameHost host_;
    ScriptPlayer player_;
    bool hasScript_;
    bool headless_;
    std::optional<long> frameLimit_;
    std::optional<double> timeLimit_;
    FrameStats stats_;
    long frames_ = 0;
    double gameTime_ = 0;
    int exitCode_ = 0;
    bool over_ = false;
    std::optional<ScriptPlayer::Outcome> summaryOutcome_;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
};

}  // namespace host
