#pragma once
// The backend for tests and headless runs without a GPU: it keeps the commands of the last frame and
// counts draw calls by the same batching rule as the GL backend. Tests look at the vertices; a headless
// run that nobody watches switches them off and keeps only the batching record and the vertex counts.

#include <cstddef>
#include <vector>

#include "engine/core/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    struct ClipEvent {
        Rect worldRect;  // as pushed; empty for a pop
        bool push = true;
        size_t beforeCommand = 0;  // index into commands() where it took effect
    };

    void beginFrame(const Rect& worldRect, Color4F clear) override;
    void submit(DrawCommand&& command) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;
    bool keepsVertices() const override { return keepsVertices_; }
    void setKeepsVertices(bool keep) { keepsVertices_ = keep; }

    // Of the frame that ended last (or of the one in progress until it ends).
    const std::vector<DrawCommand>& commands() const { return frame_.commands; }
    const std::vector<ClipEvent>& clips() const { return frame_.clips; }
    size_t drawCalls() const { return frame_.drawCalls; }
    size_t vertexCount() const;
    Rect worldRect() const { return frame_.worldRect; }
    Color4F clearColor() const { return frame_.clear; }
    size_t framesEnded() const { return framesEnded_; }
    // Clip nesting left open at the end of the last frame (should be 0).
    size_t openClipsAtEnd() const { return openClipsAtEnd_; }

private:
    struct Frame {
        Rect worldRect;
        Color4F clear;
        std::vector<DrawCommand> commands;
        std::vector<ClipEvent> clips;
        size_t drawCalls = 0;
    };
    Frame frame_;
    bool keepsVertices_ = true;
    bool batchOpen_ = false;  // the last command can still absorb the next one
    size_t clipDepth_ = 0;
    size_t openClipsAtEnd_ = 0;
    size_t framesEnded_ = 0;
};

}  // namespace engine
