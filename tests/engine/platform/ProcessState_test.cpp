// What a reset leaves: the state of a fresh process, whatever was loaded, run and registered before it.
#include "engine/platform/ProcessState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/jni/JavaBridge.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Three phases: the inner block moves each piece of state checked below away from its default, one
// reset follows, and the rest reads the state back through the shared accessors. A check proves
// something only because its value was changed first, so a new check needs a matching change in
// the block.
TEST(ProcessState, AResetLeavesWhatAFreshProcessHas) {
    // These three locals sit outside the block so that they outlive the reset: the director, the
    // event log and the handler hold on to them until then.
    NullRenderer renderer;
    std::ostringstream events;
    bool handlerCalled = false;
    {
        Director& d = Director::getInstance();
        d.setRenderer(&renderer);
        d.setFrameSize(960.f, 640.f);
        d.setContentScaleFactor(2.f);
        d.setLockstep(true);
        d.runWithScene(Scene::create());
        d.mainLoop(1.f / 60.f);
        d.pause();
        Texture* texture = Texture::createFromPixels(2, 2, std::vector<uint8_t>(16, 255), "reset_test");
        ASSERT_NE(texture, nullptr);
        TextureCache::shared().add("reset_test.png", texture);
        // Differs from the director's factor of 2, so the 1 expected after the reset can come
        // neither from this override nor from the old factor.
        TextureCache::shared().setContentScale(3.f);
        SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(texture), "reset_test.png");
        FileUtils::getInstance().setAssetRoot("/nowhere");
        FileUtils::getInstance().setSearchPaths({"small"});
        ASSERT_TRUE(KeyValueStore::openShared(":memory:"));
        ASSERT_TRUE(KeyValueStore::shared().setString("coins", "5"));
        AudioEngine::setBackendFactory([] { return std::make_unique<NullAudioBackend>(); });
        AudioEngine::shared();
        EventLog::setStream(&events);
        JavaBridge::registerHandler("a/B", "c", [&](const std::string*) { handlerCalled = true; });
    }

    resetProcessState();

    // Fetched again rather than kept from the block, since a reset may replace the object behind
    // the old reference.
    Director& d = Director::getInstance();
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(d.sceneStackSize(), 0u);
    EXPECT_FALSE(d.isPaused());
    EXPECT_FALSE(d.isLockstep());
    EXPECT_EQ(d.frameSize().width, 480.f);
    EXPECT_EQ(d.contentScaleFactor(), 1.f);
    EXPECT_EQ(TextureCache::shared().size(), 0u);
    EXPECT_EQ(TextureCache::shared().contentScale(), 1.f) << "follows the director again";
    EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrame("reset_test.png"), nullptr);
    EXPECT_EQ(FileUtils::getInstance().assetRoot(), "");
    EXPECT_TRUE(FileUtils::getInstance().searchPaths().empty());
    EXPECT_FALSE(KeyValueStore::shared().contains("coins"));
    EXPECT_FALSE(AudioEngine::hasShared());
    EXPECT_FALSE(EventLog::isEnabled());
    // Same class and method as registered above: were the handler still in place, this call would
    // set the flag.
    JavaBridge::callStaticVoid("a/B", "c", "()V");
    EXPECT_FALSE(handlerCalled);
    // The checks used the shared accessors again, so a second reset keeps anything they created
    // from reaching the next test.
    resetProcessState();
}

}  // namespace
}  // namespace engine
