#pragma once
// Per-frame updates and interval callbacks, keyed by target node. An entry runs while its target is
// running (between onEnter and onExit) and the entry is not paused; a null target is never held back.
// Entries added during a frame first run on the next frame.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    using Callback = std::function<void(float)>;

    // Calls target->update(dt) every frame; lower priority first, ties in scheduling order.
    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    // See Node::schedule for the meaning of interval, repeat and delay.
    void schedule(Node* target, const std::string& key, Callback callback, float interval, unsigned repeat,
                  float delay);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    bool isUpdateScheduled(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // Scales every dt given to update(); 1 by default.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

    // The director calls this before the frame's actions run, so that callbacks scheduled by them wait
    // for the next frame like those scheduled by other callbacks.
    void beginFrame() { frameBegun_ = true; }
    void update(float dt);

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        bool paused;
        bool removed;
        bool fresh;  // added after the frame began: first runs next frame
    };
    struct TimerEntry {
        Node* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned repeat;  // firings left after the next one
        double elapsed;
        bool firstFire;
        bool paused;
        bool removed;
        bool fresh;
    };

    bool isActive(const Node* target, bool paused) const;
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    // Added while update() runs; merged when it returns.
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerEntry> pendingTimers_;
    float timeScale_ = 1.f;
    int updating_ = 0;
    bool frameBegun_ = false;
};

}  // namespace engine
