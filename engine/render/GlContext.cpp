#include "engine/render/GlContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdlib>

#include "engine/render/Texture.h"

namespace engine {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// SDL unloads the GL driver with the last GL window, and loads it afresh for the next one; a driver
// taken out of the process that way strands what it allocated. One extra load for the process keeps it.
void keepGlDriverLoaded() {
    static bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)loaded;
}

}  // namespace

void GlContext::requestGles2Attributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<GlContext> GlContext::createOffscreen(int pixelWidth, int pixelHeight, std::string* error) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        setError(error, "offscreen size must be positive");
        return nullptr;
    }
    std::unique_ptr<GlContext> gl(new GlContext());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // With no display and no choice made by the user, the offscreen driver is the one that works.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        setError(error, std::string("SDL video: ") + SDL_GetError());
        return nullptr;
    }
    requestGles2Attributes();
    keepGlDriverLoaded();
    gl->window_ = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gl->window_) {
        setError(error, std::string("SDL window: ") + SDL_GetError());
        return nullptr;
    }
    gl->ownsWindow_ = true;
    gl->context_ = SDL_GL_CreateContext(gl->window_);
    if (!gl->context_) {
        setError(error, std::string("GLES 2.0 context: ") + SDL_GetError());
        return nullptr;
    }
    if (!gl->makeCurrent()) {
        setError(error, std::string("make current: ") + SDL_GetError());
        return nullptr;
    }
    if (!gl->createFramebuffer(pixelWidth, pixelHeight, error)) return nullptr;
    return gl;
}

std::unique_ptr<GlContext> GlContext::createForWindow(SDL_Window* window, std::string* error) {
    if (!window) {
        setError(error, "no window");
        return nullptr;
    }
    keepGlDriverLoaded();
    std::unique_ptr<GlContext> gl(new GlContext());
    gl->window_ = window;
    gl->context_ = SDL_GL_CreateContext(window);
    if (!gl->context_) {
        setError(error, std::string("GLES 2.0 context: ") + SDL_GetError());
        return nullptr;
    }
    if (!gl->makeCurrent()) {
        setError(error, std::string("make current: ") + SDL_GetError());
        return nullptr;
    }
    return gl;
}

bool GlContext::createFramebuffer(int width, int height, std::string* error) {
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    colorTexture_ = texture;
    framebuffer_ = framebuffer;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        setError(error, "offscreen framebuffer incomplete");
        return false;
    }
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    return true;
}

GlContext::~GlContext() {
    if (context_) {
        makeCurrent();
        if (framebuffer_) {
            GLuint fb = framebuffer_, tex = colorTexture_;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fb);
            glDeleteTextures(1, &tex);
        }
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        // Texture and program names of this context mean nothing (or something else) in the next one.
        Texture::contextLost();
    }
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
    // SDL video stays up once started: quitting it unloads the GL driver, and the next offscreen context
    // would load it again; the driver's own memory is freed at process exit either way.
}

bool GlContext::makeCurrent() { return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0; }

void GlContext::bindFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, pixelWidth(), pixelHeight());
}

void GlContext::present() {
    if (!framebuffer_) SDL_GL_SwapWindow(window_);
}

int GlContext::pixelWidth() const {
    if (framebuffer_) return width_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlContext::pixelHeight() const {
    if (framebuffer_) return height_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::string GlContext::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine
