#include "hosts/desktop/HeadlessRunner.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "hosts/desktop/RunSession.h"

namespace host {

int runHeadless(const HostOptions& options, std::vector<ScriptCommand> script) {
    const bool wantsScreenshots = std::any_of(
        script.begin(), script.end(), [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Screenshot; });
    if (wantsScreenshots && options.renderer == RendererChoice::Null) {
        std::cerr << "ridgefall: option --renderer null cannot take the script's screenshots\n";
        return 2;
    }
    const bool useGl = options.renderer == RendererChoice::Gles ||
                       (options.renderer == RendererChoice::Automatic && wantsScreenshots);

    engine::AudioEngine::setBackendFactory([] { return std::make_unique<engine::NullAudioBackend>(); });

    std::unique_ptr<engine::GlContext> gl;
    std::unique_ptr<engine::GlesRenderer> gles;
    engine::NullRenderer null;
    // Nobody looks at a null-rendered frame: its draw counts are all the figures need.
    null.setKeepsVertices(false);
    if (useGl) {
        std::string error;
        gl = engine::GlContext::createOffscreen(options.frameWidth, options.frameHeight, &error);
        if (!gl) {
            std::cerr << "ridgefall: no offscreen GLES 2.0 context: " << error << "\n";
            return 1;
        }
        gles = std::make_unique<engine::GlesRenderer>();
        gles->setViewport(0, 0, options.frameWidth, options.frameHeight);
    }
    auto& director = engine::Director::getInstance();
    director.setRenderer(gles ? static_cast<engine::Renderer*>(gles.get()) : &null);
    // Without GL no texture is ever uploaded: sheets are checked and sized, never decoded.
    engine::Texture::setPixelsOnDemand(!gles);

    int code = 0;
    {
        RunSession session(options, std::move(script), true);
        // Nobody sees a headless frame but a screenshot: unless GL was asked for by name, only the frames
        // that are saved are drawn through it (the rest through the null renderer), which spares the
        // software rasteriser nearly all of a long run.
        bool drawnWithGl = gles != nullptr;
        if (gles && options.renderer == RendererChoice::Automatic) {
            session.host().beforeDraw([&](bool screenshotDue) {
                drawnWithGl = screenshotDue;
                director.setRenderer(screenshotDue ? static_cast<engine::Renderer*>(gles.get()) : &null);
            });
        }
        if (gl) {
            session.host().setGlContextRemaker([&](std::string& why) {
                gl.reset();  // everything made in it dies with it
                gl = engine::GlContext::createOffscreen(options.frameWidth, options.frameHeight, &why);
                if (!gl) return false;
                gl->bindFramebuffer();
                return true;
            });
        }
        std::string error;
        if (!session.start(error)) {
            std::cerr << "ridgefall: " << error << "\n";
            director.setRenderer(nullptr);
            engine::Texture::setPixelsOnDemand(false);
            return 2;
        }
        const double dt = 1.0 / RunSession::kHeadlessFramesPerSecond;
        auto save = [&](const std::string& path, std::string& why) {
            return engine::Screenshot::save(*gles, path, &why);
        };
        // The thread's CPU clock is a system call, dearer than a quiet frame's own bookkeeping: read only
        // when the figures are asked for, and once a frame. A frame's figure runs from one reading to the
        // next, so it covers the whole turn of the loop (the script and the end-of-frame work included).
        auto cpuNow = [&] { return options.stats ? FrameStats::threadCpuMilliseconds() : 0.0; };
        double cpuMark = cpuNow();
        while (session.beginFrame()) {
            // A frame without a context (a failed remake) is never reached: the script stops first.
            if (gl) gl->bindFramebuffer();
            session.host().frame(dt);  // the GLES renderer flushes each frame it draws
            const double cpuNext = cpuNow();
            const double cpu = cpuNext - cpuMark;
            cpuMark = cpuNext;
            const size_t draws = drawnWithGl ? gles->drawCalls() : null.drawCalls();
            if (!session.endFrame(dt, cpu, draws, save)) break;
        }
        code = session.finish();
    }
    director.setRenderer(nullptr);
    engine::Texture::setPixelsOnDemand(false);
    return code;
}

}  // namespace host
