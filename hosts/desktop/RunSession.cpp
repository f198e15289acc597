#include "hosts/desktop/RunSession.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "engine/core/EventLog.h"
#include "hosts/desktop/RunningLevelView.h"

namespace host {

RunSession::RunSession(const HostOptions& options, std::vector<ScriptCommand> script, bool headless)
    : options_(options), host_(options), player_(script), hasScript_(!script.empty()), headless_(headless) {
    // Played inside the frame that shows the summary, so that its screenshots show it.
    host_.onAutopilotSummary([this] {
        const auto outcome = player_.playSummary(gameTime_, host_);
        if (!outcome.ok) summaryOutcome_ = outcome;
    });
    if (options.frames) frameLimit_ = *options.frames;
    // Headless frames are 1/60 s: S seconds are the frames that start before S (a hair of slack for
    // rounding). A window's frames take what they take, so there the game clock decides.
    else if (options.seconds && headless)
        frameLimit_ = std::max(1L, long(std::ceil(*options.seconds * kHeadlessFramesPerSecond - 1e-6)));
    else if (options.seconds) timeLimit_ = *options.seconds;
    else if (headless && !hasScript_) frameLimit_ = long(kDefaultHeadlessSeconds * kHeadlessFramesPerSecond);
}

bool RunSession::stop(int exitCode, std::string message) {
    if (!message.empty()) std::cerr << "ridgefall: " << message << "\n";
    exitCode_ = exitCode;
    over_ = true;
    return false;
}

bool RunSession::beginFrame() {
    if (over_) return false;
    if (frameLimit_ && frames_ >= *frameLimit_) return stop(0);
    if (timeLimit_ && gameTime_ >= *timeLimit_) return stop(0);
    if (summaryOutcome_) return stop(summaryOutcome_->exitCode, summaryOutcome_->message);
    // A headless script without a time limit ends once its last command has run and been drawn, and the
    // autopilot has brought its run back to the menu.
    if (headless_ && hasScript_ && !frameLimit_ && !timeLimit_ && player_.finished() && !host_.autopilotHoldsRun())
        return stop(0);
    const auto outcome = player_.advance(gameTime_, host_);
    if (!outcome.ok) return stop(outcome.exitCode, outcome.message);
    if (host_.wantsToQuit()) return stop(host_.stoppedFatally() ? GameHost::kFatalExitCode : 0);
    return true;
}

bool RunSession::endFrame(double dt, double cpuMilliseconds, size_t drawCalls, const ScreenshotSaver& save) {
    ++frames_;
    // Fixed frames count time as frames / 60, so "at 0.25" falls exactly on frame 15 and sums of 1/60
    // never drift past a script time.
    gameTime_ = headless_ ? double(frames_) / kHeadlessFramesPerSecond : gameTime_ + dt;
    if (options_.stats) stats_.addFrame(cpuMilliseconds, drawCalls);
    for (const std::string& path : host_.takeScreenshotRequests()) {
        std::error_code ec;
        const auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        std::string error;
        if (!save(path, error)) return stop(1, "screenshot " + path + ": " + error);
        Json::Value fields(Json::objectValue);
        fields["path"] = path;
        engine::EventLog::emit("screenshot", fields);
    }
    if (summaryOutcome_) return stop(summaryOutcome_->exitCode, summaryOutcome_->message);
    if (host_.wantsToQuit()) return stop(host_.stoppedFatally() ? GameHost::kFatalExitCode : 0);
    return true;
}

int RunSession::finish() {
    // A session cut off by its time or frame limit leaves a run unfinished: said here, before the run's
    // credit on the way out, so that a log never reads as a run that stood still or ended there.
    if (const std::optional<RunningLevelReading> run = readRunningLevel(); run && !run->over)
        engine::EventLog::emit("session_ended_during_run", {{"distance", run->distance}});
    // What the game does on its way out is logged before the figures, which stay the last line.
    host_.shutDown();
    if (options_.stats) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        std::cout << stats_.json(gameTime_, wall, FrameStats::peakRssKb()) << std::endl;
    }
    return exitCode_;
}

}  // namespace host
