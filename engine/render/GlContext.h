#pragma once
// A GLES 2.0 context made with SDL2. Offscreen: a hidden window holds the context and drawing goes to a
// framebuffer object of the asked size, so the pixels are defined whatever the video driver
// (SDL_VIDEODRIVER=offscreen gives Mesa llvmpipe with no display). In a window the host creates the
// window; this wraps it with a context drawing to the window's own framebuffer.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlContext {
public:
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

    // Null (with *error) when no GLES 2.0 context can be had on this machine.
    static std::unique_ptr<GlContext> createOffscreen(int pixelWidth, int pixelHeight, std::string* error = nullptr);
    // The window must have been created with SDL_WINDOW_OPENGL; it stays the caller's.
    static std::unique_ptr<GlContext> createForWindow(SDL_Window* window, std::string* error = nullptr);
    // Sets the SDL GL attributes for a GLES 2.0 context: call before creating the window.
    static void requestGles2Attributes();

    bool makeCurrent();
    // Binds the framebuffer that frames are drawn into (the offscreen one, or the window's).
    void bindFramebuffer();
    // Shows the frame in a window; nothing to do offscreen.
    void present();

    int pixelWidth() const;
    int pixelHeight() const;
    bool isOffscreen() const { return framebuffer_ != 0; }
    std::string rendererName() const;  // GL_RENDERER

private:
    GlContext() = default;
    bool createFramebuffer(int width, int height, std::string* error);

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    void* context_ = nullptr;
    uint32_t framebuffer_ = 0;
    uint32_t colorTexture_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
