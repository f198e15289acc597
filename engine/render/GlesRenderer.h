#pragma once
// The GLES 2.0 backend. Needs a current context (GlContext) for its whole life. Consecutive commands that
// can share a draw (DrawBatching.h) go to the GPU as one glDrawArrays. After Texture::contextLost()
// (TextureCache::reloadAll) the next frame re-creates the programs, buffer and white texture in the new
// context.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/render/Image.h"

namespace engine {

class GlesRenderer : public Renderer {
public:
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The pixel rectangle of the bound framebuffer that the frame's world rectangle fills (y from the
    // bottom, as GL counts); the host letterboxes with it.
    void setViewport(int x, int y, int width, int height);

    void beginFrame(const Rect& worldRect, Color4F clear) override;
    void submit(DrawCommand&& command) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    size_t drawCalls() const { return drawCalls_; }  // of the last frame
    // Empty until the programs compiled; then the first compile or link log, if any failed.
    const std::string& lastError() const { return error_; }

    // The viewport's pixels as they are now (call after endFrame, before presenting), rows top to bottom.
    bool readPixels(Image& out) const;

private:
    struct ProgramObject {
        uint32_t id = 0;
        int32_t projection = -1;
        int32_t color = -1;
    };
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    void ensureGlObjects();
    void flush();
    PixelRect toPixels(const Rect& world) const;
    void applyClip();

    ProgramObject programs_[3];
    uint32_t buffer_ = 0;
    uint32_t whiteTexture_ = 0;
    uint32_t generation_ = 0;
    std::string error_;

    PixelRect viewport_;
    Rect worldRect_;
    std::vector<PixelRect> clips_;
    DrawCommand pending_;
    bool hasPending_ = false;
    size_t drawCalls_ = 0;
    size_t drawCallsThisFrame_ = 0;
};

}  // namespace engine
