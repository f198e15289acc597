#pragma once
// The running application as the platform sees it: a game derives from it, creates one instance at first
// start, and the host (the phone's activity, our desktop host) tells it about launch, background and
// foreground through getInstance().

namespace engine {

class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The instance created last, or null before the first one.
    static Application* getInstance();

    // Launches the game once: calls applicationDidFinishLaunching. Returns its result.
    bool run();
    bool hasLaunched() const { return launched_; }

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    Application();

private:
    bool launched_ = false;
};

}  // namespace engine
