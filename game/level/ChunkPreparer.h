#pragma once
// Prepares a chunk's scene loader on a worker thread and hands it to the thread that asked for it.
//
// The hand-off rests on a mutex-guarded slot and a join: the worker builds the loader in its own
// variables and moves it into the slot under the lock as its last act; take() looks at the slot under
// the same lock, and once it has found the loader there it joins the worker, whose work is then over.
// So the asking thread never sees a half-made loader, at most one worker exists at a time (start()
// refuses while one has not been taken), and the destructor joins a worker that is still preparing.
// The worker copies the scene value and keeps the world's address, nothing more: it creates no body
// and touches no world, so the world may be stepped meanwhile.

#include <box2d/box2d.h>
#include <json/value.h>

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

    // Starts a worker that readies a frame-by-frame loader of a copy of the value for the chunk, in the
    // world. The value must stay alive and unchanged until the loader is taken or this is destroyed.
    // False (and nothing started) while a loader is still being prepared or waits to be taken, or when
    // no thread can be had.
    // chainPieceEdges: b2dJson::setChainPieceEdges of the loader.
    bool start(const Json::Value& value, b2World* world, int chunk, int chainPieceEdges = 0);
    // A worker started whose loader has not been taken yet.
    bool busy() const { return worker_.joinable(); }
    // The finished loader, once, and the worker joined; nothing while the worker is still at it.
    std::optional<b2dJson> take();
    // The same, waiting for the worker to finish (nothing only when no worker was started).
    std::optional<b2dJson> takeWaiting();
    // Waits for a running worker and drops what it made.
    void cancel();
    // Frees it on the next worker, before that one starts its own work, so that the thread that
    // asks pays nothing for it; what no worker took is freed with the preparer.
    void freeLater(std::shared_ptr<const void> garbage);
    size_t garbageHeld() const { return garbage_.size(); }

private:
    std::thread worker_;
    std::mutex mutex_;
    std::optional<b2dJson> ready_;
    std::vector<std::shared_ptr<const void>> garbage_;  // the asking thread's alone until a start
};
