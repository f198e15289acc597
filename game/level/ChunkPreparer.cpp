#include "game/level/ChunkPreparer.h"

#include <system_error>
#include <utility>

ChunkPreparer::~ChunkPreparer() { cancel(); }

bool ChunkPreparer::start(const Json::Value& value, b2World* world, int chunk, int chainPieceEdges) {
    if (worker_.joinable()) return false;
    try {
        // The garbage moves into the worker with its start: from then on no other thread sees it.
        worker_ = std::thread([this, &value, world, chunk, chainPieceEdges, garbage = std::move(garbage_)]() mutable {
            garbage.clear();
            b2dJson loader;
            loader.setChainPieceEdges(chainPieceEdges);
            loader.addFromValueFrameByFrame(value, world, chunk);
            std::lock_guard<std::mutex> lock(mutex_);
            ready_ = std::move(loader);
        });
    } catch (const std::system_error&) {
        return false;
    }
    garbage_.clear();  // moved from
    return true;
}

void ChunkPreparer::freeLater(std::shared_ptr<const void> garbage) {
    if (garbage) garbage_.push_back(std::move(garbage));
}

std::optional<b2dJson> ChunkPreparer::take() {
    if (!worker_.joinable()) return std::nullopt;
    std::optional<b2dJson> loader;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!ready_) return std::nullopt;
        loader = std::move(ready_);
        ready_.reset();
    }
    worker_.join();
    return loader;
}

std::optional<b2dJson> ChunkPreparer::takeWaiting() {
    if (!worker_.joinable()) return std::nullopt;
    worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(ready_, std::nullopt);
}

void ChunkPreparer::cancel() {
    if (worker_.joinable()) worker_.join();
    ready_.reset();
}
