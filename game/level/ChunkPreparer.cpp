#include "game/level/ChunkPreparer.h"

#include <system_error>
#include <utility>

ChunkPreparer::~ChunkPreparer() { stop(); }

bool ChunkPreparer::warmUp() {
    if (thread_.joinable()) return true;
    ending_ = false;  // no thread: nobody else reads it
    try {
        thread_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void ChunkPreparer::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ChunkPreparer::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return job_.has_value() || ending_; });
        // A job started before the end was asked for is still done: its asker may be waiting for it.
        if (!job_) return;
        Job job = std::move(*job_);
        job_.reset();
        lock.unlock();
        job.garbage.clear();
        b2dJson loader;
        loader.setChainPieceEdges(job.chainPieceEdges);
        loader.addFromValueFrameByFrame(std::move(job.value), job.world, job.chunk);
        lock.lock();
        ready_ = std::move(loader);
        finished_.notify_all();
    }
}

bool ChunkPreparer::start(std::shared_ptr<const Json::Value> value, b2World* world, int chunk, int chainPieceEdges) {
    if (started_ || !warmUp()) return false;
    {
        // The garbage moves to the worker with the job: from then on the asking thread never sees it.
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = Job{std::move(value), world, chunk, chainPieceEdges, std::move(garbage_)};
    }
    garbage_.clear();  // moved from
    wake_.notify_one();
    started_ = true;
    return true;
}

void ChunkPreparer::freeLater(std::shared_ptr<const void> garbage) {
    if (garbage) garbage_.push_back(std::move(garbage));
}

std::optional<b2dJson> ChunkPreparer::take() {
    if (!started_) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return std::nullopt;
    started_ = false;
    return std::exchange(ready_, std::nullopt);
}

std::optional<b2dJson> ChunkPreparer::takeWaiting() {
    if (!started_) return std::nullopt;
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return ready_.has_value(); });
    started_ = false;
    return std::exchange(ready_, std::nullopt);
}

void ChunkPreparer::cancel() { takeWaiting(); }
