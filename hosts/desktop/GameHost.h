#pragma once
// The host's side of the engine, shared by the window and the headless runner: sets up files, the store
// and the director, starts the first scene, and turns host input (frame pixels, top-left origin) and
// lifecycle changes into engine calls. Script commands land here too.

#include <string>
#include <vector>

#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/ScriptPlayer.h"

namespace host {

class GameHost : public ScriptTarget {
public:
    explicit GameHost(const HostOptions& options);
    ~GameHost() override;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Everything before the first frame, the first scene included. False with a message naming the cause.
    bool start(std::string& error);

    // One frame of dt seconds: actions, scene changes and drawing through the director's renderer.
    void frame(double dt);
    bool wantsToQuit() const;

    void touchDown(int touchId, float x, float y) override;
    void touchMoved(int touchId, float x, float y);
    void touchUp(int touchId, float x, float y) override;
    void touchCancelled(int touchId, float x, float y);
    void backKey() override;
    void enterBackground() override;
    void enterForeground() override;
    void requestScreenshot(const std::string& path) override;
    void setAutopilot(bool on) override;
    void quit() override;
    bool press(const std::string& frameName) override;

    bool inBackground() const { return background_; }
    bool autopilot() const { return autopilot_; }
    // Screenshots asked for since the last call, to be taken once the frame is drawn.
    std::vector<std::string> takeScreenshotRequests();

private:
    HostOptions options_;
    bool started_ = false;
    bool quit_ = false;
    bool background_ = false;
    bool autopilot_ = false;
    std::vector<std::string> screenshots_;
};

}  // namespace host
