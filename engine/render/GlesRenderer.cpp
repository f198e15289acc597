/*
 * Draws submitted commands through GLES 2.0, joining neighbours that can share a draw call.
 * beginFrame() makes sure the GL objects belong to the present context, fixes the world rectangle
 * and clears the viewport. submit() then gathers vertices in pending_, and flush() uploads and
 * draws them. Clip changes and endFrame() flush first, so waiting vertices are drawn under the
 * clip they were submitted with. The context must be current for all of this.
 */
#include "engine/render/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/Texture.h"
#include "engine/render/internal/DrawBatching.h"

namespace engine {

namespace {

// Attribute slots common to all three programs, so flush() can set up the vertex layout without
// asking each program for locations.
constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;

// u_projection holds the scale in xy and the offset in zw, which is enough to map world points to
// clip space without a matrix.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* const kFragmentTextureColor = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)";

const char* const kFragmentTexture = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)";

const char* const kFragmentUniformColor = R"(
precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";

// Returns 0 on failure. The error text is written only if still empty, so the first failure is the
// one reported.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error.empty()) error = std::string("shader compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum glMode(Primitive p) {
    switch (p) {
        case Primitive::Lines: return GL_LINES;
        case Primitive::LineLoop: return GL_LINE_LOOP;
        case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
        case Primitive::Triangles: break;
    }
    return GL_TRIANGLES;
}

}  // namespace

GlesRenderer::GlesRenderer() { ensureGlObjects(); }

GlesRenderer::~GlesRenderer() {
    if (generation_ != Texture::contextGeneration()) return;  // the objects died with their context
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    GLuint buffer = buffer_, white = whiteTexture_;
    if (buffer) glDeleteBuffers(1, &buffer);
    if (white) glDeleteTextures(1, &white);
}

// Rebuilds everything when the context generation has changed. Old names are overwritten, not
// deleted: in the new context the same numbers could belong to other objects.
void GlesRenderer::ensureGlObjects() {
    if (generation_ == Texture::contextGeneration()) return;
    generation_ = Texture::contextGeneration();
    error_.clear();
    // The order must match the numeric values of Program, because flush() indexes programs_ with
    // the enum.
    const char* fragments[3] = {kFragmentTextureColor, kFragmentTexture, kFragmentUniformColor};
    for (int i = 0; i < 3; ++i) {
        programs_[i] = {};
        GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error_);
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragments[i], error_);
        // The slot keeps id 0, and flush() drops commands for such a program while the others
        // still work.
        if (!vs || !fs) continue;
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Locations must be bound before linking; a later binding has no effect until the next
        // link.
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glBindAttribLocation(program, kColor, "a_color");
        glLinkProgram(program);
        // The program holds the attached shaders, so GL frees them once the program itself is
        // deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[512] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            if (error_.empty()) error_ = std::string("program link: ") + log;
            glDeleteProgram(program);
            continue;
        }
        glUseProgram(program);
        GLint sampler = glGetUniformLocation(program, "u_texture");
        // glUniform1i acts on the program in use, hence glUseProgram above. Unit 0 is the one
        // beginFrame() makes active. A program without the sampler reports -1 and is passed over.
        if (sampler >= 0) glUniform1i(sampler, 0);
        programs_[i] = {program, glGetUniformLocation(program, "u_projection"),
                        glGetUniformLocation(program, "u_color")};
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    buffer_ = buffer;
    GLuint white = 0;
    // White stands in where no texture can be bound: multiplying by 1 leaves the vertex colour as
    // it is.
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    whiteTexture_ = white;
}

void GlesRenderer::setViewport(int x, int y, int width, int height) { viewport_ = {x, y, width, height}; }

void GlesRenderer::beginFrame(const Rect& worldRect, Color4F clear) {
    ensureGlObjects();
    // With no viewport set, the one GL has now is adopted and kept for later frames, so after a
    // resize the host has to call setViewport().
    if (viewport_.w <= 0 || viewport_.h <= 0) {
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        viewport_ = {vp[0], vp[1], vp[2], vp[3]};
    }
    worldRect_ = worldRect;
    clips_.clear();
    hasPending_ = false;
    drawCallsThisFrame_ = 0;
    glViewport(viewport_.x, viewport_.y, viewport_.w, viewport_.h);
    // Clear only the viewport: the letterbox bars outside it stay the host's.
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor box. The scissor test then stays on until
    // endFrame(), which the clips rely on.
    glScissor(viewport_.x, viewport_.y, viewport_.w, viewport_.h);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

void GlesRenderer::submit(DrawCommand&& command) {
    // Dropping an empty command here keeps it from splitting a batch.
    if (command.vertices.empty()) return;
    // Only the latest command is a candidate for joining, so submission order is kept. The joined
    // vertices are drawn with the state of the pending command.
    if (hasPending_ && canShareDraw(pending_, command)) {
        pending_.vertices.insert(pending_.vertices.end(), command.vertices.begin(), command.vertices.end());
        return;
    }
    flush();
    pending_ = std::move(command);
    hasPending_ = true;
}

void GlesRenderer::flush() {
    if (!hasPending_) return;
    // Reset before the program check, so a command whose program failed to build is discarded and
    // not tried again.
    hasPending_ = false;
    const ProgramObject& program = programs_[static_cast<int>(pending_.program)];
    if (!program.id) return;
    glUseProgram(program.id);
    // Maps the world rectangle to -1..1. With origin 100 and width 400, sx is 0.005 and the offset
    // -1.5: x = 100 gives -1, x = 300 gives 0 and x = 500 gives 1. A zero size gives scale 0, not
    // a division by zero.
    float sx = worldRect_.size.width != 0.f ? 2.f / worldRect_.size.width : 0.f;
    float sy = worldRect_.size.height != 0.f ? 2.f / worldRect_.size.height : 0.f;
    glUniform4f(program.projection, sx, sy, -1.f - worldRect_.origin.x * sx, -1.f - worldRect_.origin.y * sy);
    // The location is -1 in programs that have no u_color.
    if (program.color >= 0) {
        const Color4F& c = pending_.uniformColor;
        glUniform4f(program.color, c.r, c.g, c.b, c.a);
    }
    GLuint textureName = 0;
    if (pending_.texture && pending_.program != Program::PositionUniformColor)
        textureName = const_cast<Texture*>(pending_.texture)->bindableHandle();
    // Nothing is bound here for a nonzero handle, so this relies on bindableHandle() leaving its
    // texture bound.
    if (!textureName) glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glBlendFunc(pending_.blend.src, pending_.blend.dst);

    const auto& vertices = pending_.vertices;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Fresh storage for each draw lets the driver finish earlier draws from the old data without a
    // wait.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // GL_TRUE scales the bytes to 0..1, so 255 arrives in the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glDrawArrays(glMode(pending_.primitive), 0, GLsizei(vertices.size()));
    ++drawCallsThisFrame_;
    pending_.vertices.clear();
}

GlesRenderer::PixelRect GlesRenderer::toPixels(const Rect& world) const {
    // Written as a negated test so that NaN sizes also fall back to the whole viewport.
    if (!(worldRect_.size.width > 0.f) || !(worldRect_.size.height > 0.f)) return viewport_;
    auto px = [&](float x) {
        return viewport_.x + (x - worldRect_.origin.x) / worldRect_.size.width * float(viewport_.w);
    };
    auto py = [&](float y) {
        return viewport_.y + (y - worldRect_.origin.y) / worldRect_.size.height * float(viewport_.h);
    };
    // Edges are rounded, not sizes, so rectangles that share a world edge share a pixel edge, with
    // no gap or overlap. In a viewport at x = 10, 800 wide, showing 400 units from 0, world x = 50
    // lands on pixel 110.
    int x0 = int(std::lround(px(world.minX()))), x1 = int(std::lround(px(world.maxX())));
    int y0 = int(std::lround(py(world.minY()))), y1 = int(std::lround(py(world.maxY())));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void GlesRenderer::applyClip() {
    const PixelRect r = clips_.empty() ? viewport_ : clips_.back();
    glScissor(r.x, r.y, r.w, r.h);
}

void GlesRenderer::pushClip(const Rect& worldRect) {
    flush();
    PixelRect r = toPixels(worldRect);
    const PixelRect outer = clips_.empty() ? viewport_ : clips_.back();
    // Each entry is already cut to the one below it, so the top of the stack alone is the full
    // clip. Inside 0..100, a clip of 60..150 becomes 60..100; one of 120..150 gets width 0 and
    // hides what is drawn under it.
    int x0 = std::max(r.x, outer.x), y0 = std::max(r.y, outer.y);
    int x1 = std::min(r.x + r.w, outer.x + outer.w), y1 = std::min(r.y + r.h, outer.y + outer.h);
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void GlesRenderer::popClip() {
    flush();
    // A pop on an empty stack is harmless: the clip simply stays at the viewport.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void GlesRenderer::endFrame() {
    flush();
    clips_.clear();
    glDisable(GL_SCISSOR_TEST);
    // Taken after the flush so that the last batch is counted; drawCalls_ then holds this total
    // until the next endFrame().
    drawCalls_ = drawCallsThisFrame_;
    // Hand the frame to the driver. An offscreen frame is never swapped, and a driver that is never
    // flushed keeps every frame's orphaned vertex buffers queued: memory grows with game time.
    glFlush();
}

// Reads the viewport area of whichever framebuffer is bound, so call it after endFrame(), when
// nothing is pending. On failure out is left untouched.
bool GlesRenderer::readPixels(Image& out) const {
    if (viewport_.w <= 0 || viewport_.h <= 0) return false;
    std::vector<uint8_t> pixels(size_t(viewport_.w) * size_t(viewport_.h) * 4);
    // Only an error of the read itself counts; earlier ones belong to whoever made them.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // No padding between rows, to match the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport_.x, viewport_.y, viewport_.w, viewport_.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out = Image(viewport_.w, viewport_.h, std::move(pixels));
    out.flipVertically();  // GL counts rows from the bottom
    return true;
}

}  // namespace engine
