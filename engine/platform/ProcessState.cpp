/*
 * Takes the engine's shared state apart in order of dependence: the director first, then Java
 * handlers and audio, then the autorelease pool, and last the caches, file settings, stored values
 * and event log.
 */
#include "engine/platform/ProcessState.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/jni/JavaBridge.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

void resetProcessState() {
    // Scenes leave first, while the renderer, the caches and the sound they may still touch exist.
    Director& director = Director::getInstance();
    director.end();
    director.mainLoop(0.f);
    director.setRenderer(nullptr);
    director.setLockstep(false);
    director.resume();
    director.scheduler().setTimeScale(1.f);
    director.setContentScaleFactor(1.f);
    director.setFrameSize(480.f, 320.f);
    director.setDesignResolution(480.f, 320.f);

    JavaBridge::clearHandlers();
    AudioEngine::end();
    AudioEngine::setBackendFactory({});
    // Drained before the caches are emptied, so objects waiting in the pool drop their references
    // first.
    AutoreleasePool::current().drain();

    SpriteFrameCache::shared().removeAll();
    BitmapFont::purgeCache();
    TextureCache::shared().removeAll();
    TextureCache::shared().setContentScale(0.f);

    FileUtils& files = FileUtils::getInstance();
    files.setAssetRoot("");
    files.setSearchPaths({});
    KeyValueStore::closeShared();
    // Detached after the steps above, so an event emitted by one of them still has the stream to
    // go to.
    EventLog::setStream(nullptr);
    EventLog::setGameTime(0.);
}

}  // namespace engine
