/*
 * Turns one reading per frame into a pedal. Two kinds answer at once; HumanLike stores readings in
 * the ring seen_, lets AutopilotBrain judge an old one, and delays each change of pedal through
 * switchAt_. Its randomness comes from the seed alone, so equal seeds and readings give equal
 * pedals after reset.
 */
#include "hosts/desktop/BotDriver.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

const struct {
    BotKind kind;
    const char* name;
} kNames[] = {{BotKind::Autopilot, "autopilot"}, {BotKind::Plain, "plain"}, {BotKind::HumanLike, "human"}};

}  // namespace

BotDriver::BotDriver(BotChoice choice) : choice_(choice) { reset(); }

const char* BotDriver::name(BotKind kind) {
    for (const auto& n : kNames)
        if (n.kind == kind) return n.name;
    return "?";
}

std::optional<BotKind> BotDriver::kindNamed(std::string_view name) {
    for (const auto& n : kNames)
        if (name == n.name) return n.kind;
    return std::nullopt;
}

void BotDriver::reset() {
    rng_ = 0x9E3779B97F4A7C15ull * (uint64_t(choice_.seed) + 1);
    frame_ = 0;
    // One slot more than the longest delay: with 30 frames, 31 slots hold now - 30 up to now.
    seen_.assign(size_t(framesOf(kMaxReactionSeconds)) + 1, AutopilotReading{});
    reactionFrames_ = 0;
    nextReactionRedraw_ = 0;
    held_ = AutopilotPedal::None;
    heldSince_ = 0;
    switchAt_.reset();
}

double BotDriver::uniform() {
    // splitmix64
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits over 2^53 give a value from 0 up to, but not including, 1.
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}

int BotDriver::framesOf(double seconds) const { return int(std::lround(seconds / kFrameSeconds)); }

AutopilotPedal BotDriver::drive(const AutopilotReading& reading) {
    switch (choice_.kind) {
        case BotKind::Plain: return AutopilotPedal::Accelerate;
        case BotKind::Autopilot: return AutopilotBrain::decide(reading);
        case BotKind::HumanLike: break;
    }
    const long now = frame_++;
    seen_[size_t(now) % seen_.size()] = reading;
    if (now >= nextReactionRedraw_) {
        const double delay = kMinReactionSeconds + (kMaxReactionSeconds - kMinReactionSeconds) * uniform();
        reactionFrames_ = framesOf(delay);
        nextReactionRedraw_ = now + framesOf(kReactionRedrawSeconds);
    }
    // Before the first reaction time has passed the driver still looks at the start.
    const long seenFrame = now >= reactionFrames_ ? now - reactionFrames_ : 0;
    const AutopilotReading& old = seen_[size_t(seenFrame) % seen_.size()];
    const AutopilotPedal wanted = AutopilotBrain::decide(old, 0.f);
    if (wanted == held_) {
        switchAt_.reset();
        return held_;
    }
    // Drawn once per pending change, or the lag would be rolled again each frame. At frame 100
    // with lag 6, a pedal held since 98 and a minimum hold of 10, the switch comes at max(106,
    // 108) = 108.
    if (!switchAt_)
        switchAt_ = std::max(now + framesOf(kMaxPedalLagSeconds * uniform()), heldSince_ + framesOf(kMinHoldSeconds));
    if (now >= *switchAt_) {
        held_ = wanted;
        heldSince_ = now;
        switchAt_.reset();
    }
    return held_;
}

}  // namespace host
