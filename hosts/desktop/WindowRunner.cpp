/*
 * Runs the game in an SDL window until the session ends and returns the exit code. runWindow sets
 * up SDL, the window and the GL context, then loops: the session plays the script commands that
 * are due, window events pass through DesktopInput and WindowSink, the frame is drawn inside the
 * letterbox, and the session accounts for it before it is presented. WindowSink keeps the
 * letterbox matched to the drawable size, on which both the drawing and the mapping of input rely.
 */
#include "hosts/desktop/WindowRunner.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

#include "engine/core/Director.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Screenshot.h"
#include "hosts/desktop/DesktopInput.h"
#include "hosts/desktop/RunSession.h"

namespace host {

namespace {

// The window's side of input: geometry, fullscreen, and the rest forwarded to the game.
class WindowSink : public InputSink {
public:
    WindowSink(SDL_Window* window, GameHost& game, engine::Letterbox& letterbox)
        : window_(window), game_(game), letterbox_(letterbox) {
        windowResized();
    }

    void touchDown(int id, float x, float y) override { game_.touchDown(id, x, y); }
    void touchMoved(int id, float x, float y) override { game_.touchMoved(id, x, y); }
    void touchUp(int id, float x, float y) override { game_.touchUp(id, x, y); }
    void backKey() override { game_.backKey(); }
    void enterBackground() override { game_.enterBackground(); }
    void enterForeground() override { game_.enterForeground(); }
    void quit() override { game_.quit(); }

    void toggleFullscreen() override {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Measured again at once, without waiting for a resize to be reported.
        windowResized();
    }

    void windowResized() override {
        SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
        letterbox_.setWindowSize(drawableW_, drawableH_);
    }

    void windowSize(int& w, int& h) const override { SDL_GetWindowSize(window_, &w, &h); }

    // Window coordinates may be points on a high-density screen; the letterbox is in drawable pixels.
    engine::Letterbox::FramePoint windowToFrame(float x, float y) const override {
        int w = 0, h = 0;
        windowSize(w, h);
        // A window 800 points wide with 1600 drawable pixels gives sx = 2, so a click at x = 100
        // becomes 200. A window size of zero falls back to a scale of 1 and avoids the division.
        const float sx = w > 0 ? float(drawableW_) / float(w) : 1.f;
        const float sy = h > 0 ? float(drawableH_) / float(h) : 1.f;
        return letterbox_.windowToFrame(x * sx, y * sy);
    }

    int drawableHeight() const { return drawableH_; }
    int drawableWidth() const { return drawableW_; }

private:
    // The sink owns none of these three; they must outlive it.
    SDL_Window* window_;
    GameHost& game_;
    engine::Letterbox& letterbox_;
    // In pixels, refreshed by windowResized.
    int drawableW_ = 0, drawableH_ = 0;
};

}  // namespace

int runWindow(const HostOptions& options, std::vector<ScriptCommand> script) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::cerr << "ridgefall: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    // SDL applies GL attributes to windows created after they are set, so this has to come before
    // SDL_CreateWindow.
    engine::GlContext::requestGles2Attributes();
    SDL_Window* window = SDL_CreateWindow("Ridgefall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.frameWidth, options.frameHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "ridgefall: cannot open a window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    std::string error;
    auto gl = engine::GlContext::createForWindow(window, &error);
    if (!gl) {
        std::cerr << "ridgefall: no GLES 2.0 context for the window: " << error << "\n";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(1);

    int code = 0;
    {
        // The block around these objects ends before gl.reset() below, so the renderer and the
        // session are destroyed while the window still exists.
        auto gles = std::make_unique<engine::GlesRenderer>();
        auto& director = engine::Director::getInstance();
        director.setRenderer(gles.get());
        engine::Letterbox letterbox(options.frameWidth, options.frameHeight);
        RunSession session(options, std::move(script), false);
        // The constructor measures the window, so the letterbox knows the drawable size before the
        // first frame.
        WindowSink sink(window, session.host(), letterbox);
        DesktopInput input(sink, options.frameWidth, options.frameHeight);
        session.host().setGlContextRemaker([&](std::string& why) {
            // gl is captured by reference, so after a rebuild the frame loop binds and presents
            // through the new context.
            gl.reset();
            gl = engine::GlContext::createForWindow(window, &why);
            if (!gl) return false;
            // The swap interval belongs to the current context, so a new one has to be given it
            // again.
            SDL_GL_SetSwapInterval(1);
            return true;
        });
        if (!session.start(error)) {
            std::cerr << "ridgefall: " << error << "\n";
            code = 2;
        } else {
            auto save = [&](const std::string& path, std::string& why) {
                return engine::Screenshot::save(*gles, path, &why);
            };
            // Taken after start() so that loading time does not count towards the first dt.
            auto last = std::chrono::steady_clock::now();
            while (session.beginFrame()) {
                SDL_Event event;
                while (SDL_PollEvent(&event)) input.handle(event);
                const auto now = std::chrono::steady_clock::now();
                // A long stall (a dragged window, a debugger) must not fling the game forward.
                const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0,
                                             engine::Platform::kLongestFrameSeconds);
                last = now;
                // Measures from here to the end of the game's frame; event handling and any wait
                // inside present() stay out of the figure.
                const double cpu0 = FrameStats::threadCpuMilliseconds();
                gl->bindFramebuffer();
                glViewport(0, 0, sink.drawableWidth(), sink.drawableHeight());
                // glClear ignores the viewport but obeys the scissor box, so a scissor left on by
                // the previous frame would keep the clear from reaching the bars.
                glDisable(GL_SCISSOR_TEST);
                glClearColor(0.f, 0.f, 0.f, 1.f);
                glClear(GL_COLOR_BUFFER_BIT);  // the letterbox bars
                const engine::PixelRect& vp = letterbox.viewport();
                // GL counts y from the bottom, the letterbox from the top. With a drawable 901
                // high, vp.y = 50 and a height of 800, the lower edge is at 901 - 50 - 800 = 51.
                gles->setViewport(vp.x, sink.drawableHeight() - vp.y - vp.height, vp.width, vp.height);
                session.host().frame(dt);
                const double cpu = FrameStats::threadCpuMilliseconds() - cpu0;
                // Comes before present() because screenshots are saved in here, and a swap may
                // leave the back buffer undefined. The result is kept in more so that the last
                // frame is still presented.
                const bool more = session.endFrame(dt, cpu, gles->drawCalls(), save);
                gl->present();
                if (!more) break;
                // Minimised: nothing to show, so do not spin.
                if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_Delay(50);
            }
        }
        // A failed start keeps its code 2 and skips finish(). Otherwise finish() shuts the game
        // down while the renderer is still set.
        code = code ? code : session.finish();
        // The director was given a raw pointer, so it is cleared before gles is destroyed at the
        // end of the block.
        director.setRenderer(nullptr);
    }
    gl.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace host
