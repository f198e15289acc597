#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// Background music streamed through one OpenAL source: a worker thread keeps a few short buffers queued,
// decoding the track as it plays, so a long track never sits decoded in memory.

#include <AL/al.h>

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/internal/VorbisStream.h"

namespace engine {

class OpenAlMusic {
public:
    // Needs a current OpenAL context for its whole life.
    OpenAlMusic();
    ~OpenAlMusic();
    OpenAlMusic(const OpenAlMusic&) = delete;
    OpenAlMusic& operator=(const OpenAlMusic&) = delete;

    bool play(std::shared_ptr<const AudioBytes> bytes, bool loop);
    void stop();
    void pause();
    void resume();
    void setVolume(float volume);
    bool isPlaying() const;

private:
    static constexpr size_t kBuffers = 4;

    void run();
    void stopLocked();
    void refillLocked();
    bool fillLocked(ALuint buffer);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    std::unique_ptr<VorbisStream> stream_;
    std::vector<int16_t> scratch_;
    bool loop_ = false;
    bool active_ = false;
    bool paused_ = false;
    std::thread worker_;  // last: starts after everything above exists
};

}  // namespace engine
