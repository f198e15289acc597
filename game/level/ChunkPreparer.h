#pragma once
// Prepares a chunk's scene loader on a worker thread and hands it to the thread that asked for it.
//
// The worker is one long-lived thread, made by warmUp() or by the first start() and woken per chunk:
// making a thread is a clone and a stack mapping, which cost the asking frame a few hundred
// microseconds on every chunk when each chunk had a thread of its own. Between chunks it sleeps on a
// condition variable; nothing polls.
//
// The hand-off rests on one mutex: start() leaves the job in a slot under it and wakes the worker; the
// worker builds the loader in its own variables and moves it into the ready slot under the same lock as
// the last act of that job; take() looks at the ready slot under the lock. So the asking thread never
// sees a half-made loader, and at most one chunk is prepared at a time (start() refuses while one has
// not been taken). stop() and the destructor let a job under way finish, and end the thread; a loader it
// made stays to be taken, and the next start() makes a new thread.
// The worker reads the scene value (its chains' points) and keeps the world's address, nothing more: it
// creates no body and touches no world, so the world may be stepped meanwhile.

#include <box2d/box2d.h>
#include <json/value.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "game/scene/b2dJson.h"

class ChunkPreparer {
public:
    ChunkPreparer() = default;
    ChunkPreparer(const ChunkPreparer&) = delete;
    ChunkPreparer& operator=(const ChunkPreparer&) = delete;
    ~ChunkPreparer();

    // Makes the worker thread now, where the cost of making it is no frame's (a level's build); false
    // when no thread can be had (start() then tries again).
    bool warmUp();
    // Lets a job under way finish and ends the worker thread (a level left, the app in the background).
    // A loader it made stays to be taken; the next start() or warmUp() makes a new thread.
    void stop();
    // The worker thread is there, asleep or at work.
    bool running() const { return thread_.joinable(); }

    // Wakes the worker to ready a frame-by-frame loader of the value for the chunk, in the world. The
    // loader holds the value, which nobody may change any more: the asker and other loaders may read
    // it meanwhile. False (and nothing started) while a loader is still being prepared or waits to be
    // taken, or when no thread can be had.
    // chainPieceEdges: b2dJson::setChainPieceEdges of the loader.
    bool start(std::shared_ptr<const Json::Value> value, b2World* world, int chunk, int chainPieceEdges = 0);
    // A chunk started whose loader has not been taken yet.
    bool busy() const { return started_; }
    // The finished loader, once; nothing while the worker is still at it.
    std::optional<b2dJson> take();
    // The same, waiting for the worker to finish (nothing only when no chunk was started).
    std::optional<b2dJson> takeWaiting();
    // Waits for a job under way and drops what it made; the worker stays for the next start.
    void cancel();
    // Frees it on the worker, before its next job, so that the thread that asks pays nothing for it;
    // what no job took is freed with the preparer.
    void freeLater(std::shared_ptr<const void> garbage);
    size_t garbageHeld() const { return garbage_.size(); }

private:
    struct Job {
        std::shared_ptr<const Json::Value> value;
        b2World* world = nullptr;
        int chunk = 0;
        int chainPieceEdges = 0;
        std::vector<std::shared_ptr<const void>> garbage;
    };
    void work();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;      // the worker: a job is waiting, or it is to end
    std::condition_variable finished_;  // the asker: a job is over
    // Under mutex_:
    std::optional<Job> job_;  // started, not yet picked up by the worker
    bool ending_ = false;     // picked up jobs are done first
    std::optional<b2dJson> ready_;
    // The asking thread's alone:
    bool started_ = false;
    std::vector<std::shared_ptr<const void>> garbage_;  // until a start hands it to the worker
};
