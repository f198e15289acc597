#pragma once
// Pictures of the game drawn through GLES2 offscreen with the real content at twice the point size (a
// 960 x 640 frame), in English, with an in-memory store and recorded audio. shoot() saves a frame in the
// test's folder, and in the folder an environment variable names when it is set (how docs/ pictures are
// made). Without a GLES 2.0 context the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/GlContext.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/ScreenPoints.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "tests/support/GameContentTest.h"

namespace testsupport {

constexpr int kWidthPx = 960;
constexpr int kHeightPx = 640;
constexpr float kFrame = 1.f / 60.f;

class PictureTest : public GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        gl = engine::GlContext::createOffscreen(kWidthPx, kHeightPx, &glError);
        if (!gl) GTEST_SKIP() << "no GLES 2.0 context: " << glError;
        ASSERT_NO_FATAL_FAILURE(useBuiltAssets("medium"));
        useScreen(kWidthPx, kHeightPx, 2.f);
        LangManager::getSharedLangManager()->setLang(LangManager::LANG_EN);
        renderer = std::make_unique<engine::GlesRenderer>();
        renderer->setViewport(0, 0, kWidthPx, kHeightPx);
        director.setRenderer(renderer.get());
    }
    void TearDown() override {
        GameContentTest::TearDown();
        renderer.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            gl->bindFramebuffer();
            director.mainLoop(kFrame);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    engine::Image shoot(const std::string& file, const char* folderVariable) {
        engine::Image image;
        std::string error;
        EXPECT_TRUE(engine::Screenshot::capture(*renderer, image, &error)) << error;
        EXPECT_TRUE(image.savePng(file, &error)) << error;
        if (const char* dir = std::getenv(folderVariable)) {
            EXPECT_TRUE(image.savePng((std::filesystem::path(dir) / file).string(), &error)) << error;
        }
        return image;
    }
    // The pixel under a point of the design space (y up).
    static engine::Image::Rgba at(const engine::Image& image, engine::Vec2 point) {
        return image.pixel(static_cast<int>(point.x * 2.f), kHeightPx - 1 - static_cast<int>(point.y * 2.f));
    }

    std::unique_ptr<engine::GlContext> gl;
    std::unique_ptr<engine::GlesRenderer> renderer;
    std::string glError;
};

}  // namespace testsupport
