// Terrain streaming: the next chunk's loader is prepared on a worker thread when the vehicle is 400 m
// into the newest chunk; the main thread then creates its bodies one per frame, dresses its pickups one
// per frame, and finally builds its ground and bridge. The chunk behind is cleaned 175 m into the next.
//
// The hand-off (ChunkPreparer): only the main thread touches the chunk number, `loaders_` and
// `chunkLoading_`. The worker (one thread for the level's life, woken per chunk) readies a new loader
// holding the parsed chunk file's value (shared, never changed after creation) and leaves it in a
// mutex-guarded slot; the main thread takes it from there and only then appends it and sets `chunkLoading_`. In
// lockstep (headless runs) it takes it on a fixed frame after the start, waiting for the worker there, so that thread
// timing cannot change the run.

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

#include "engine/core/Director.h"
#include "engine/render/SpriteBatch.h"
#include "game/level/GroundLayer.h"
#include "game/level/SimpleLevel.h"
#include "game/scene/PhysicSprite.h"
#include "game/scene/WorldUnits.h"
#include "game/vehicles/Vehicle.h"

using world_units::kPointsPerMetre;

bool SimpleLevel::initRepeat() {
    const int chunk = chunkNumber_ + 1;
    if (!chunkPreparer_.start(chunkValues_[static_cast<size_t>(chunk % kStarChunks)], world_.get(), chunk,
                              kGroundPieceEdges))
        return false;
    chunkNumber_ = chunk;
    framesPreparing_ = 0;
    return true;
}

void SimpleLevel::takePreparedChunk() {
    if (!chunkPreparer_.busy()) return;
    std::optional<b2dJson> loader;
    if (engine::Director::getInstance().isLockstep()) {
        // On a fixed frame, however long the worker took: the same inputs then give the same run.
        if (++framesPreparing_ < kLockstepHandOffFrames) return;
        loader = chunkPreparer_.takeWaiting();
    } else {
        loader = chunkPreparer_.take();
    }
    if (!loader) return;
    loader->setJointsHeld(true);
    loaders_.push_back(std::move(*loader));
    chunkLoading_ = true;
}

void SimpleLevel::completeStreamedChunk() {
    b2dJson& loader = loaders_[static_cast<size_t>(chunkNumber_)];
    if (!loader.loadFrameByFrame()) {
        enableGroundAsLaid(loader);
        return;
    }
    addChunkJoints(loader);
    if (!initCoinsForRepeat() || !initTimeAddersForRepeat() || !initStarsForRepeat()) return;
    // The ground drawing one named chain a frame (some 240 segments each), the planks one a frame, the
    // first with the last chain, as the pickups before them.
    if (!groundDrawn_ && !(groundDrawn_ = groundLayer_->addGroundDrawingPart(loader, chunkNumber_))) return;
    if (!initBridgeForRepeat()) return;
    // The chunk keeps its loader and tables, not its hold on the parsed file, which the next worker
    // lets go: when each chunk had a parsed copy of its own (some 80 MB over 100 km), freeing it here
    // took most of this frame.
    chunkPreparer_.freeLater(loader.takeHeldScene());
    chunkLoading_ = false;
    coinPlaceIndex_ = 0;
    timeAdderPlaceIndex_ = 0;
    plankPlaceIndex_ = 0;
    groundDrawn_ = false;
}

// Enabled whole, the ground put its ~1900 edges into the broadphase in one frame, and the step after it
// found all their pairs. Enabled from its first piece on, each piece adds its own edges in the frame that
// lays it, and the next step pairs only those. It lies hundreds of metres ahead and nothing that moves
// reaches it before it is drawn, which is where it gets its fixture code (and where a ground laid whole
// in one frame is enabled).
void SimpleLevel::enableGroundAsLaid(const b2dJson& loader) {
    b2Body* ground = loader.groundBody;
    if (!ground || ground->IsEnabled()) return;
    // Without its pictures the layer never enables a ground, and this one must not be the exception.
    if (!groundLayer_->getGroundTexture() || !groundLayer_->getSurfaceTexture()) return;
    ground->SetEnabled(true);
}

// All of a chunk's joints in the frame after its last body were the costliest frame of a city run (a
// bridge is tens of joints). They come instead with the pickups, as evenly as the frames left for those
// allow, and all of them at the latest with the last pickup: the chunk completes on the frame it always
// did. The joints join bodies that are not enabled until their planks are dressed, after the pickups, so
// no body's simulation can tell when its joints were made.
void SimpleLevel::addChunkJoints(b2dJson& loader) {
    const size_t left = loader.heldJointsLeft();
    if (left == 0) return;
    size_t frames = (loader.coinBodies.size() - std::min(coinPlaceIndex_, loader.coinBodies.size())) +
                    (loader.timeAdderBodies.size() - std::min(timeAdderPlaceIndex_, loader.timeAdderBodies.size()));
    if (chunkNumber_ < kStarChunks)
        frames += static_cast<size_t>(std::max(0, kStarsPerChunk * chunkNumber_ + kStarsPerChunk - nextStarNumber_));
    loader.addHeldJoints(frames > 1 ? (left + frames - 1) / frames : left);
}

void SimpleLevel::checkStreamingThresholds() {
    takePreparedChunk();
    if (!vehicle_ || !vehicle_->getBody()) return;
    const float x = vehicle_->getBody()->GetPosition().x;
    const float intoChunk = x - static_cast<float>(chunkNumber_) * kChunkLength;
    // One worker at a time, and none while the chunk it made is still being completed.
    if (intoChunk > kPrepareNextChunkAt && !chunkPreparer_.busy() && !chunkLoading_) {
        initRepeat();
        return;
    }
    if (cleaning_.chunk >= 0) {
        continueCleaning();
        return;
    }
    // The newest chunk's loader must be published before the one behind it can be cleaned.
    if (chunkNumber_ > 0 && static_cast<size_t>(chunkNumber_) < loaders_.size() && intoChunk > kCleanPreviousChunkAt &&
        !loaders_[static_cast<size_t>(chunkNumber_) - 1].chunkCleaned)
        cleanPreviousChunk();
}

void SimpleLevel::cleanPreviousChunk() {
    const size_t c = static_cast<size_t>(chunkNumber_);
    if (b2Body* wall = loaders_[c].wallBody) wall->SetEnabled(true);

    const float boundary = static_cast<float>(chunkNumber_) * kChunkLength;
    cleaning_ = Cleaning{};
    cleaning_.chunk = chunkNumber_ - 1;
    // Chosen now, each child once: the ones left of the boundary go over the next frames.
    for (engine::Node* child : spriteBatch_->children()) {
        const int tag = child->tag();
        if (tag != kCoinTag && tag != kClockTag && tag != kStarTag && tag != kBridgePlankTag) continue;
        if (child->position().x / kPointsPerMetre < boundary) cleaning_.sprites.emplace_back(child);
    }
    groundLayer_->prepareClean(chunkNumber_ - 1);
    b2dJson& old = loaders_[c - 1];
    cleaning_.bodies = unclaimedBodies(c - 1);
    if (old.wallBody) world_->DestroyBody(old.wallBody);
    old.wallBody = nullptr;
    cleaning_.ground = old.groundBody;
    old.groundBody = nullptr;
    continueCleaning();
}

void SimpleLevel::continueCleaning() {
    int budget = kCleanedItemsPerFrame;
    for (; budget > 0 && cleaning_.nextSprite < cleaning_.sprites.size(); --budget) {
        // Taken meanwhile (its body is then gone and it has left the batch): nothing more to do.
        auto* sprite = static_cast<PhysicSprite*>(cleaning_.sprites[cleaning_.nextSprite++].get());
        if (sprite->parent()) sprite->simpleDestroy();
    }
    for (; budget > 0 && cleaning_.nextBody < cleaning_.bodies.size(); --budget)
        world_->DestroyBody(cleaning_.bodies[cleaning_.nextBody++]);
    if (budget == 0) return;
    if (b2Body* ground = cleaning_.ground) {
        // One piece of chain a frame: each of its edges is a broadphase proxy to take out.
        if (b2Fixture* piece = ground->GetFixtureList()) ground->DestroyFixture(piece);
        if (!ground->GetFixtureList()) {
            world_->DestroyBody(ground);
            cleaning_.ground = nullptr;
        }
        return;
    }
    b2dJson& old = loaders_[static_cast<size_t>(cleaning_.chunk)];
    // A cleaned chunk keeps no tables: they name bodies that are gone, and the next worker frees them.
    chunkPreparer_.freeLater(std::make_shared<const b2dJson>(std::move(old)));
    old = b2dJson();
    old.chunkCleaned = true;
    cleaning_ = Cleaning{};
}

void SimpleLevel::claimBody(const b2Body* body) {
    const size_t chunk = static_cast<size_t>(chunkNumber_);
    if (claimedBodies_.size() <= chunk) claimedBodies_.resize(chunk + 1);
    claimedBodies_[chunk].push_back(body);
}

// What the chunk's file held besides its ground, wall, pickups and planks (the stars of a repeated
// file, which are never dressed, and anything else the level has no use for) would otherwise stay in
// the world for the rest of the run. Claimed bodies may be gone already and are never looked at; the
// rest were all created together and nobody else destroys them, so every pointer is live.
std::vector<b2Body*> SimpleLevel::unclaimedBodies(size_t chunk) {
    std::unordered_set<const b2Body*> claimed;
    if (chunk < claimedBodies_.size()) {
        claimed.insert(claimedBodies_[chunk].begin(), claimedBodies_[chunk].end());
        claimedBodies_[chunk] = {};
    }
    const b2dJson& loader = loaders_[chunk];
    std::vector<b2Body*> unclaimed;
    for (b2Body* body : loader.getBodies()) {
        if (claimed.count(body) || body == loader.wallBody || body == loader.groundBody) continue;
        unclaimed.push_back(body);
    }
    return unclaimed;
}
