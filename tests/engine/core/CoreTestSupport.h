#pragma once
// Shared by the core and input tests: a renderer that records, a layer that logs its lifecycle, and a
// fixture that gives every test a fresh process's state (an empty director among it) with a 1/60 s clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "tests/support/ProcessStateTest.h"

namespace engine::testing {

class RecordingRenderer : public Renderer {
public:
    void beginFrame(const Rect& worldRect, Color4F clear) override {
        ++frames;
        lastWorldRect = worldRect;
        lastClear = clear;
        commands.clear();
    }
    void submit(DrawCommand&& command) override { commands.push_back(std::move(command)); }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override { ++ended; }

    int frames = 0;
    int ended = 0;
    Rect lastWorldRect;
    Color4F lastClear;
    std::vector<DrawCommand> commands;
};

// Appends "<name>:<callback>" to a shared log.
class LoggingLayer : public Layer {
public:
    static LoggingLayer* create(std::string name, std::vector<std::string>* log) {
        auto* layer = new LoggingLayer(std::move(name), log);
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        Layer::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        log_->push_back(name_ + ":enterDone");
    }
    void onExitTransitionDidStart() override {
        Layer::onExitTransitionDidStart();
        log_->push_back(name_ + ":exitStart");
    }
    void onExit() override {
        Layer::onExit();
        log_->push_back(name_ + ":exit");
    }
    const std::string& name() const { return name_; }

protected:
    LoggingLayer(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

private:
    std::string name_;
    std::vector<std::string>* log_;
};

inline Scene* sceneWith(Node* layer) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

constexpr float kFrame = 1.f / 60.f;

class DirectorTest : public testsupport::EngineStateTest {
protected:
    // The director alone, as a test that starts it more than once needs between its runs.
    static void resetDirector() {
        Director& d = Director::getInstance();
        d.end();
        d.mainLoop(0.f);
        d.setRenderer(nullptr);
        d.resume();
        d.setFrameSize(480.f, 320.f);
        d.setDesignResolution(480.f, 320.f);
        d.scheduler().setTimeScale(1.f);
    }

    static void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) Director::getInstance().mainLoop(dt);
    }

    Director& director = Director::getInstance();
};

}  // namespace engine::testing
