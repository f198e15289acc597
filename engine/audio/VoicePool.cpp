/*
 * Keeps the record of which effect id holds which slot, without touching any sound. choose only
 * suggests a slot; the caller stops what is there and then claims it with assign.
 */
#include "engine/audio/internal/VoicePool.h"

namespace engine {

VoicePool::VoicePool(size_t voices) : slots_(voices) {}

std::optional<size_t> VoicePool::choose(const std::function<bool(size_t)>& finished) const {
    std::optional<size_t> oldest;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!busy(i)) return i;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        // Reached only when all slots are busy, so finished is asked about occupied slots alone.
        if (finished(i)) return i;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].loop) continue;
        // A smaller started value means an earlier assign: among 7, 3 and 9, the slot with 3 is
        // taken.
        if (!oldest || slots_[i].started < slots_[*oldest].started) oldest = i;
    }
    return oldest;
}

EffectId VoicePool::assign(size_t slot, bool loop) {
    const EffectId id = nextId_++;
    if (nextId_ == kNoEffect) nextId_ = 1;  // after 2^32 effects, never hand out the "none" id
    slots_[slot] = Slot{id, loop, ++clock_};
    return id;
}

void VoicePool::release(size_t slot) { slots_[slot] = Slot{}; }

std::optional<size_t> VoicePool::find(EffectId id) const {
    if (id == kNoEffect) return std::nullopt;
    for (size_t i = 0; i < slots_.size(); ++i) {
        // Ids of released or reused slots match nothing, so stale handles are harmless to look up.
        if (slots_[i].id == id) return i;
    }
    return std::nullopt;
}

}  // namespace engine
