/*
 * Records what a frame would draw instead of drawing it. Commands and clip events go into one
 * frame record, which stays readable after endFrame until the next beginFrame clears it. A clip
 * change or the end of the frame closes the open batch, so the command after it counts as a new
 * draw call.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/internal/DrawBatching.h"

namespace engine {

void NullRenderer::beginFrame(const Rect& worldRect, Color4F clear) {
    // The lists keep their room from frame to frame: a headless run draws tens of thousands of frames.
    frame_.worldRect = worldRect;
    frame_.clear = clear;
    frame_.commands.clear();
    frame_.clips.clear();
    frame_.drawCalls = 0;
    batchOpen_ = false;
    clipDepth_ = 0;
}

void NullRenderer::submit(DrawCommand&& command) {
    if (command.vertexCount() == 0) return;
    if (!keepsVertices_ && !command.vertices.empty()) {
        command.countedVertices = command.vertices.size();
        command.vertices = {};
    }
    // batchOpen_ is tested first because back() needs a non-empty list, and the flag is true only
    // after a push in this frame.
    if (!(batchOpen_ && canShareDraw(frame_.commands.back(), command))) ++frame_.drawCalls;
    frame_.commands.push_back(std::move(command));
    batchOpen_ = true;
}

void NullRenderer::pushClip(const Rect& worldRect) {
    frame_.clips.push_back({worldRect, true, frame_.commands.size()});
    ++clipDepth_;
    batchOpen_ = false;
}

void NullRenderer::popClip() {
    if (clipDepth_ == 0) return;
    // The command count ties the event to its place: after three commands it holds 3.
    frame_.clips.push_back({Rect{}, false, frame_.commands.size()});
    --clipDepth_;
    batchOpen_ = false;
}

void NullRenderer::endFrame() {
    openClipsAtEnd_ = clipDepth_;
    batchOpen_ = false;
    ++framesEnded_;
}

size_t NullRenderer::vertexCount() const {
    size_t n = 0;
    for (const auto& c : frame_.commands) n += c.vertexCount();
    return n;
}

}  // namespace engine
