#pragma once
// The desktop's side of the engine's platform surface, shared by the window and the headless runner:
// starts the platform with the command line's files and the local services, picks the first scene (the
// game, a run straight away, or the demo), and passes host input (frame pixels, top-left origin) and
// lifecycle changes on. Script commands, screenshots and the autopilot land here too.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/desktop/Autopilot.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/ScriptPlayer.h"

namespace host {

class LocalPlatform;

class GameHost : public ScriptTarget {
public:
    explicit GameHost(const HostOptions& options);
    ~GameHost() override;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Everything before the first frame, the first scene included. False with a message naming the cause.
    bool start(std::string& error);

    // Ends the game as the process's exit does (a run on screen credits itself); the destructor does it
    // if nobody did before. Call while the GL context still exists.
    void shutDown();

    // One frame of dt seconds: actions, scene changes and drawing through the director's renderer.
    void frame(double dt);
    bool wantsToQuit() const;
    // The game stopped because it cannot go on (damaged files); the message is printed already.
    bool stoppedFatally() const;
    static constexpr int kFatalExitCode = 4;

    void touchDown(int touchId, float x, float y) override;
    void touchMoved(int touchId, float x, float y) override;
    void touchUp(int touchId, float x, float y) override;
    void touchCancelled(int touchId, float x, float y);
    void backKey() override;
    void enterBackground() override;
    void enterForeground() override;
    void requestScreenshot(const std::string& path) override;
    void setAutopilot(bool on, int untilMetres, BotChoice driver) override;
    void quit() override;
    bool press(const std::string& frameName) override;
    bool recreateGlContext(std::string& error) override;

    // The runner's part of a new GL context: destroy the old one, make and bind a new one (false with error
    // when none can be had). Without one set (the null renderer) there is no context to remake.
    using GlContextRemaker = std::function<bool(std::string& error)>;
    void setGlContextRemaker(GlContextRemaker remaker) { remakeGlContext_ = std::move(remaker); }
    // Called in each frame just before it is drawn, with whether a screenshot of it is due.
    void beforeDraw(std::function<void(bool screenshotDue)> callback) { beforeDraw_ = std::move(callback); }

    bool inBackground() const;
    bool autopilot() const { return autopilot_.isOn(); }
    // The autopilot still has a run to finish: a headless script waits for it.
    bool autopilotHoldsRun() const { return autopilot_.holdsRun(); }
    void onAutopilotSummary(std::function<void()> callback) { autopilot_.onSummary(std::move(callback)); }
    // Screenshots asked for since the last call, to be taken once the frame is drawn.
    std::vector<std::string> takeScreenshotRequests();

private:
    HostOptions options_;
    bool started_ = false;
    bool quit_ = false;
    Autopilot autopilot_;
    std::unique_ptr<LocalPlatform> platform_;
    GlContextRemaker remakeGlContext_;
    std::function<void(bool)> beforeDraw_;
    std::vector<std::string> screenshots_;
};

}  // namespace host
