/*
 * Streams one track by cycling four buffers through a source: play fills and queues them, then the
 * worker thread refills each one that has been played. All mutable state, including the decoder,
 * is guarded by mutex_, and methods ending in Locked expect the caller to hold it. The end of a
 * track is noticed by the worker, which then clears the state just as stop does.
 */
#include "engine/audio/internal/OpenAlMusic.h"

#include <chrono>
#include <utility>

namespace engine {

namespace {
ALenum formatFor(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }
}  // namespace

OpenAlMusic::OpenAlMusic() {
    alGenSources(1, &source_);
    alGenBuffers(static_cast<ALsizei>(kBuffers), buffers_.data());
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    worker_ = std::thread([this] { run(); });
}

OpenAlMusic::~OpenAlMusic() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between its check and its wait. The lock
        // is released before join, because the worker needs it to wake up and leave.
        quit_ = true;
        stopLocked();
    }
    wake_.notify_all();
    worker_.join();
    alDeleteSources(1, &source_);
    alDeleteBuffers(static_cast<ALsizei>(kBuffers), buffers_.data());
}

bool OpenAlMusic::play(std::shared_ptr<const AudioBytes> bytes, bool loop) {
    // Headers are parsed before taking the lock, so the worker is not held up meanwhile.
    auto stream = VorbisStream::open(std::move(bytes));
    std::lock_guard lock(mutex_);
    stopLocked();
    if (!stream) return false;
    stream_ = std::move(stream);
    loop_ = loop;
    // A quarter of a second per buffer: four of them ride out a stalled frame or two.
    scratch_.resize(static_cast<size_t>(stream_->sampleRate() * stream_->channels() / 4));
    ALsizei queued = 0;
    for (ALuint buffer : buffers_) {
        // A short track may fill fewer than four buffers; playback starts with whatever was
        // queued.
        if (!fillLocked(buffer)) break;
        alSourceQueueBuffers(source_, 1, &buffer);
        ++queued;
    }
    if (queued == 0) {
        stream_.reset();
        return false;
    }
    active_ = true;
    paused_ = false;
    alSourcePlay(source_);
    wake_.notify_all();
    return true;
}

void OpenAlMusic::stop() {
    std::lock_guard lock(mutex_);
    stopLocked();
}

void OpenAlMusic::stopLocked() {
    // Stopping must come first, since OpenAL refuses to clear the queue of a playing or paused
    // source.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);  // unqueues everything
    stream_.reset();
    active_ = false;
    paused_ = false;
}

void OpenAlMusic::pause() {
    std::lock_guard lock(mutex_);
    if (!active_ || paused_) return;
    paused_ = true;
    alSourcePause(source_);
}

void OpenAlMusic::resume() {
    std::lock_guard lock(mutex_);
    if (!active_ || !paused_) return;
    paused_ = false;
    alSourcePlay(source_);
}

void OpenAlMusic::setVolume(float volume) {
    std::lock_guard lock(mutex_);
    alSourcef(source_, AL_GAIN, volume);
}

bool OpenAlMusic::isPlaying() const {
    std::lock_guard lock(mutex_);
    // Reflects the flags, not the source, so it turns false after a track ends only once the
    // worker has noticed.
    return active_ && !paused_;
}

bool OpenAlMusic::fillLocked(ALuint buffer) {
    size_t got = stream_->read(scratch_.data(), scratch_.size());
    // Rewinds only after a read yields nothing, so a looped track shorter than a buffer takes one
    // buffer per pass. A track with no audio gives 0 again after the rewind and ends instead of
    // looping forever.
    if (got == 0 && loop_ && stream_->rewind()) got = stream_->read(scratch_.data(), scratch_.size());
    got -= got % static_cast<size_t>(stream_->channels());
    if (got == 0) return false;
    alBufferData(buffer, formatFor(stream_->channels()), scratch_.data(), static_cast<ALsizei>(got * sizeof(int16_t)),
                 stream_->sampleRate());
    return true;
}

void OpenAlMusic::refillLocked() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    bool ended = false;
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        // After the first failed fill the remaining played buffers stay out of the queue, letting
        // it drain to the end of the track.
        if (!ended && fillLocked(buffer)) alSourceQueueBuffers(source_, 1, &buffer);
        else ended = true;
    }
    ALint queued = 0;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        if (queued > 0) alSourcePlay(source_);  // the worker fell behind: pick up again
        else stopLocked();                      // the track has ended
    }
}

void OpenAlMusic::run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        // Waiting releases the mutex so callers get in. Waking every 40 ms leaves ample margin
        // against buffers of about 250 ms.
        wake_.wait_for(lock, std::chrono::milliseconds(40));
        if (quit_) break;
        // The pause check is essential: refillLocked restarts any source that is not playing but
        // has buffers queued, which would undo a pause.
        if (active_ && !paused_) refillLocked();
    }
}

}  // namespace engine
