#pragma once
// Shared by the render tests: the fixture folder, one offscreen GL context for the whole binary, and
// a quad helper.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/render/GlContext.h"

namespace rendertest {

inline std::string fixture(const std::string& name) { return std::string(RF_RENDER_FIXTURES) + "/" + name; }

// The director drains the autorelease pool after every frame; tests drain it after every test, so that
// what a test autoreleased is gone before the next one (and before the leak checker looks).
class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::current().drain(); }
};
inline const bool kDrainPoolRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return true;
}();

constexpr int kGlSize = 128;

struct SharedGl {
    std::unique_ptr<engine::GlContext> context;
    std::string error;
    bool tried = false;
};

inline SharedGl& sharedGl() {
    static SharedGl gl;
    return gl;
}

// The context, current and with its framebuffer bound; null when this machine has no GLES 2.0.
inline engine::GlContext* glContext() {
    SharedGl& gl = sharedGl();
    if (!gl.tried) {
        gl.tried = true;
        gl.context = engine::GlContext::createOffscreen(kGlSize, kGlSize, &gl.error);
    }
    if (gl.context) {
        gl.context->makeCurrent();
        gl.context->bindFramebuffer();
    }
    return gl.context.get();
}

// Recreates the context, as a phone does when the app comes back; the old one's objects are gone.
inline engine::GlContext* recreateGlContext() {
    SharedGl& gl = sharedGl();
    gl.context.reset();
    gl.context = engine::GlContext::createOffscreen(kGlSize, kGlSize, &gl.error);
    if (gl.context) gl.context->bindFramebuffer();
    return gl.context.get();
}

#define RF_REQUIRE_GL()                                                                                \
    do {                                                                                               \
        if (!::rendertest::glContext())                                                                \
            GTEST_SKIP() << "no GLES 2.0 context on this machine: " << ::rendertest::sharedGl().error; \
    } while (0)

inline engine::DrawCommand quad(const engine::Texture* texture, engine::Rect r, engine::Color4B color = {},
                                engine::Vec2 uv0 = {0.f, 0.f}, engine::Vec2 uv1 = {1.f, 1.f}) {
    engine::DrawCommand c;
    c.texture = texture;
    engine::Vertex bl{r.minX(), r.minY(), uv0.x, uv1.y, color}, br{r.maxX(), r.minY(), uv1.x, uv1.y, color};
    engine::Vertex tl{r.minX(), r.maxY(), uv0.x, uv0.y, color}, tr{r.maxX(), r.maxY(), uv1.x, uv0.y, color};
    c.vertices = {bl, br, tl, tl, br, tr};
    return c;
}

}  // namespace rendertest
