#pragma once
// The hills: the chain fixtures of each chunk's ground body turned into two textured meshes, the soil
// filled down to a fixed depth and a surface strip along the top edge. Chunks are appended as they
// arrive and cut off the front once left behind; each frame draws a window of at most 150 segments
// starting a little behind the vehicle.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"

namespace engine {
class Texture;
}
class b2Body;
class b2dJson;

class GroundLayer : public engine::Layer {
public:
    static constexpr float kBottom = -512.f;
    static constexpr float kSurfaceAbove = 0.85f;
    static constexpr float kSurfaceBelow = 0.15f;
    static constexpr float kBehindVehicle = 720.f;  // points
    static constexpr int kMaxDrawnVertices = 900;
    static constexpr int kVerticesPerSegment = 6;
    static constexpr uintptr_t kGroundCode = 2;

    static constexpr const char* kGroundImage = "ground.png";
    static constexpr const char* kSurfaceImage = "surface.png";

    // Draws with the pair of repeating images named (the forest's by default); a landscape has its own.
    static GroundLayer* create(std::string groundImage = kGroundImage, std::string surfaceImage = kSurfaceImage);

    // Appends the chunk's meshes. Chunk 0 comes first and also takes the layer's two images from the texture
    // cache; false when they are missing (the layer then draws nothing).
    bool initGroundDrawing(const b2dJson& loader, int chunk);
    // The same, a part a call: each call appends one named chain of the chunk's ground (a streamed chunk
    // draws one a frame); true on the call that finds no further chain and counts the chunk. The chunk
    // lies far ahead, so the partly built drawing is never in the drawn window.
    bool addGroundDrawingPart(const b2dJson& loader, int chunk);
    // Makes room in every array for `chunks` times what they hold now, its memory written once, so that
    // appending chunks of about that size later neither moves an array nor touches fresh pages.
    void reserveChunks(int chunks);
    void setCarPos(float metres) { carPos_ = metres; }
    // The next draw drops the chunk's triangles, which are the oldest ones held.
    void prepareClean(int chunk);

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;

    // What the draw works on, for tests and the menu's showcase.
    void cleanForRepeat();
    void updateStartVertice();
    int getStartVertex() const { return startVertex_; }
    size_t vertexCount() const { return groundVertices_.size() / 2; }
    // The vertices the next draw would submit: start and count, bounded by the arrays.
    size_t drawCount() const;
    const std::vector<uint32_t>& getChunkFloatCounts() const { return chunkFloatCounts_; }
    const std::vector<float>& getGroundVertices() const { return groundVertices_; }
    const std::vector<float>& getGroundTexCoords() const { return groundTexCoords_; }
    const std::vector<float>& getSurfaceVertices() const { return surfaceVertices_; }
    const std::vector<float>& getSurfaceTexCoords() const { return surfaceTexCoords_; }
    int getCleanCount() const { return cleanCount_; }
    const engine::Texture* getGroundTexture() const { return groundTexture_.get(); }
    const engine::Texture* getSurfaceTexture() const { return surfaceTexture_.get(); }

protected:
    friend struct engine::Creation;
    GroundLayer() = default;

private:
    bool takeTextures();
    // Appends the drawing of the chain fixtures named "level_fixture" + index; false when there are none.
    bool appendNamedChain(const b2dJson& loader, b2Body& ground, int index);

    std::string groundImage_;
    std::string surfaceImage_;
    int startVertex_ = 0;
    float carPos_ = 0.f;
    std::vector<uint32_t> chunkFloatCounts_;
    std::vector<float> groundVertices_;
    std::vector<float> groundTexCoords_;
    std::vector<float> surfaceVertices_;
    std::vector<float> surfaceTexCoords_;
    engine::RefPtr<engine::Texture> groundTexture_;
    engine::RefPtr<engine::Texture> surfaceTexture_;
    // Of every third ground vertex, the largest x up to it: what the window's start is looked up in.
    std::vector<float> furthestX_;
    int cleanCount_ = 0;
    int nextChain_ = 0;           // of the chunk being drawn part by part
    uint32_t pendingFloats_ = 0;  // its floats so far
};
