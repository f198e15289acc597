#include "game/level/GroundLayer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Director.h"
#include "engine/render/CustomDrawNode.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/scene/WorldUnits.h"
#include "game/scene/b2dJson.h"

using world_units::kPointsPerMetre;

GroundLayer* GroundLayer::create(std::string groundImage, std::string surfaceImage) {
    auto* layer = new GroundLayer();
    layer->groundImage_ = std::move(groundImage);
    layer->surfaceImage_ = std::move(surfaceImage);
    return engine::finishCreation(layer, layer->init());
}

bool GroundLayer::takeTextures() {
    auto& cache = engine::TextureCache::shared();
    engine::Texture* ground = cache.addImage(groundImage_);
    engine::Texture* surface = cache.addImage(surfaceImage_);
    if (!ground || !surface) return false;
    ground->setParams(engine::TextureParams::linearRepeat());
    engine::TextureParams edge = engine::TextureParams::linearRepeat();
    edge.wrapT = engine::TextureWrap::ClampToEdge;
    surface->setParams(edge);
    groundTexture_ = ground;
    surfaceTexture_ = surface;
    return true;
}

bool GroundLayer::initGroundDrawing(const b2dJson& loader, int chunk) {
    while (!addGroundDrawingPart(loader, chunk)) {
    }
    return groundTexture_ && surfaceTexture_;
}

bool GroundLayer::addGroundDrawingPart(const b2dJson& loader, int chunk) {
    if (nextChain_ == 0) {
        pendingFloats_ = 0;
        if (chunk == 0) {
            engine::Director::getInstance().setClearColor({0.2f, 0.2f, 0.2f, 0.f});
            if (!takeTextures()) {
                chunkFloatCounts_.push_back(0);
                return true;
            }
        }
    }
    b2Body* ground = loader.groundBody;
    if (ground && groundTexture_ && surfaceTexture_) ground->SetEnabled(true);
    // The call that draws the last chain ends the chunk, so a ground of one chain is drawn in one call.
    std::vector<b2Fixture*> next;
    if (!ground || !groundTexture_ || !surfaceTexture_ || !appendNamedChain(loader, *ground, nextChain_) ||
        loader.getFixturesByName("level_fixture" + std::to_string(nextChain_ + 1), next) == 0) {
        chunkFloatCounts_.push_back(pendingFloats_);
        nextChain_ = 0;
        return true;
    }
    ++nextChain_;
    return false;
}

bool GroundLayer::appendNamedChain(const b2dJson& loader, b2Body& ground, int index) {
    std::vector<b2Fixture*> named;
    if (loader.getFixturesByName("level_fixture" + std::to_string(index), named) == 0) return false;
    const float tw = groundTexture_->contentSize().width;
    const float th = groundTexture_->contentSize().height;
    const float sh = surfaceTexture_->contentSize().height;
    const float above = kSurfaceAbove * sh;
    const float below = kSurfaceBelow * sh;
    const b2Transform& xf = ground.GetTransform();
    // A long chain may come in pieces; drawn left to right, each segment once, as one chain. A two-sided
    // chain also comes run the other way: that winding is the same ground, drawn once.
    std::vector<std::vector<b2Vec2>> pieces[2];  // by winding: [0] left to right, [1] right to left
    for (b2Fixture* fixture : named) {
        fixture->GetUserData().pointer = kGroundCode;
        if (fixture->GetType() != b2Shape::e_chain) continue;
        const auto* chain = static_cast<const b2ChainShape*>(fixture->GetShape());
        if (chain->m_count <= 0) continue;
        std::vector<b2Vec2> points(chain->m_vertices, chain->m_vertices + chain->m_count);
        const bool rightToLeft = points.front().x > points.back().x;
        if (rightToLeft) std::reverse(points.begin(), points.end());
        for (b2Vec2& p : points) p = kPointsPerMetre * b2Mul(xf, p);
        pieces[rightToLeft ? 1 : 0].push_back(std::move(points));
    }
    std::vector<std::vector<b2Vec2>>& drawn = pieces[1].empty() ? pieces[0] : pieces[1];
    std::sort(drawn.begin(), drawn.end(),
              [](const std::vector<b2Vec2>& a, const std::vector<b2Vec2>& b) { return a.front().x < b.front().x; });
    for (const std::vector<b2Vec2>& points : drawn) {
        const size_t n = points.size();
        pendingFloats_ += static_cast<uint32_t>(n - 1) * 12u;
        for (size_t k = 0; k + 1 < n; ++k) {
            const b2Vec2 a = points[k];
            const b2Vec2 b = points[k + 1];
            const float soil[12] = {a.x, a.y, a.x, kBottom, b.x, kBottom, b.x, kBottom, b.x, b.y, a.x, a.y};
            for (int v = 0; v < 6; ++v) {
                groundVertices_.push_back(soil[2 * v]);
                groundVertices_.push_back(soil[2 * v + 1]);
                groundTexCoords_.push_back(soil[2 * v] / tw);
                groundTexCoords_.push_back(soil[2 * v + 1] / th);
            }
            // The strip's u follows the soil's texture width so that both meshes repeat in step.
            const float strip[12] = {a.x, a.y + above, a.x, a.y - below, b.x, b.y - below,
                                     b.x, b.y - below, b.x, b.y + above, a.x, a.y + above};
            const float stripV[6] = {0.f, 1.f, 1.f, 1.f, 0.f, 0.f};
            for (int v = 0; v < 6; ++v) {
                surfaceVertices_.push_back(strip[2 * v]);
                surfaceVertices_.push_back(strip[2 * v + 1]);
                surfaceTexCoords_.push_back(strip[2 * v] / tw);
                surfaceTexCoords_.push_back(stripV[v]);
            }
        }
    }
    return true;
}

void GroundLayer::reserveChunks(int chunks) {
    if (chunks <= 1) return;
    const size_t times = static_cast<size_t>(chunks);
    auto reserve = [](std::vector<float>& array, size_t room) {
        const size_t held = array.size();
        if (room <= held) return;
        // Growing to the size writes every element, which is what puts the pages in memory; shrinking
        // back keeps the capacity.
        array.resize(room);
        array.resize(held);
    };
    for (auto* array : {&groundVertices_, &groundTexCoords_, &surfaceVertices_, &surfaceTexCoords_})
        reserve(*array, array->size() * times);
    // The window's running maxima, one for every third vertex, are filled in as the window is drawn.
    reserve(furthestX_, (vertexCount() + 2) / 3 * times);
}

void GroundLayer::prepareClean(int chunk) {
    if (chunk < 0 || static_cast<size_t>(chunk) >= chunkFloatCounts_.size()) return;
    cleanCount_ = static_cast<int>(chunkFloatCounts_[static_cast<size_t>(chunk)]);
}

void GroundLayer::cleanForRepeat() {
    const size_t drop = std::min(static_cast<size_t>(cleanCount_), groundVertices_.size());
    for (auto* array : {&groundVertices_, &groundTexCoords_, &surfaceVertices_, &surfaceTexCoords_})
        array->erase(array->begin(), array->begin() + static_cast<std::ptrdiff_t>(drop));
    // The remaining vertices moved down; the window moves with them so that it stays on the same ground.
    startVertex_ = std::max(0, startVertex_ - static_cast<int>(drop / 2));
    furthestX_.clear();
    cleanCount_ = 0;
}

void GroundLayer::updateStartVertice() {
    const int total = static_cast<int>(vertexCount());
    if (startVertex_ > total) startVertex_ = total - total % kVerticesPerSegment;
    const float left = carPos_ * kPointsPerMetre - kBehindVehicle;
    if (!(left > 0.f)) return;  // nothing reaches a NaN either
    // The window starts at the first of every third vertex that reaches `left`, which is where the running
    // maximum of their x first reaches it. The maxima only grow at the end until a clean, so a frame adds
    // those of the new vertices and finds the start by bisection instead of reading the whole ground.
    const size_t samples = static_cast<size_t>(total + 2) / 3;
    if (furthestX_.size() > samples) furthestX_.clear();
    float furthest = furthestX_.empty() ? -std::numeric_limits<float>::infinity() : furthestX_.back();
    for (size_t i = furthestX_.size(); i < samples; ++i) {
        const float x = groundVertices_[6 * i];
        if (x > furthest) furthest = x;  // a NaN never reaches `left`, so it is passed over
        furthestX_.push_back(furthest);
    }
    const auto reached = std::lower_bound(furthestX_.begin(), furthestX_.end(), left);
    if (reached == furthestX_.end()) return;
    int start = 3 * static_cast<int>(reached - furthestX_.begin());
    while (start > 0 && (total - start) % kVerticesPerSegment != 0) --start;
    startVertex_ = start;
}

size_t GroundLayer::drawCount() const {
    const size_t total = vertexCount();
    const size_t start = std::min(static_cast<size_t>(std::max(startVertex_, 0)), total);
    return std::min(total - start, static_cast<size_t>(kMaxDrawnVertices));
}

void GroundLayer::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) {
    engine::Layer::draw(renderer, nodeToWorld);
    if (!groundTexture_ || !surfaceTexture_) return;
    if (cleanCount_ != 0) cleanForRepeat();
    updateStartVertice();
    const size_t count = drawCount();
    if (count == 0) return;
    const size_t start = static_cast<size_t>(startVertex_);
    engine::CustomDrawNode::submitTexturedTriangles(renderer, nodeToWorld, groundTexture_.get(), groundVertices_,
                                                    groundTexCoords_, start, count);
    engine::CustomDrawNode::submitTexturedTriangles(renderer, nodeToWorld, surfaceTexture_.get(), surfaceVertices_,
                                                    surfaceTexCoords_, start, count);
}
