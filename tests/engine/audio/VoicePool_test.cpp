#include "engine/audio/internal/VoicePool.h"

#include <gtest/gtest.h>

#include <set>

using engine::VoicePool;

namespace {
auto noneFinished = [](size_t) { return false; };
}

TEST(VoicePool, PrefersFreeThenFinishedThenOldestOneShot) {
    VoicePool pool(3);
    // Fill: a loop in slot 0, one-shots in 1 and 2 (slot 1 is the older).
    for (size_t i = 0; i < 3; ++i) {
        auto slot = pool.choose(noneFinished);
        ASSERT_EQ(slot, i);
        pool.assign(*slot, i == 0);
    }
    EXPECT_EQ(pool.choose([](size_t slot) { return slot == 2; }), 2u);
    EXPECT_EQ(pool.choose(noneFinished), 1u);  // the oldest non-looping one is stolen

    pool.assign(1, false);  // slot 1 restarted: now slot 2 is the oldest one-shot
    EXPECT_EQ(pool.choose(noneFinished), 2u);

    pool.release(0);
    EXPECT_EQ(pool.choose(noneFinished), 0u);
}

TEST(VoicePool, NeverStealsALoop) {
    VoicePool pool(2);
    pool.assign(0, true);
    pool.assign(1, true);
    EXPECT_FALSE(pool.choose(noneFinished).has_value());
    EXPECT_EQ(pool.choose([](size_t slot) { return slot == 1; }), 1u);  // a loop stopped by hand is reusable
}

TEST(VoicePool, IdsAreUniqueAndFindable) {
    VoicePool pool(2);
    std::set<engine::EffectId> seen;
    for (int i = 0; i < 10; ++i) {
        const auto id = pool.assign(static_cast<size_t>(i % 2), false);
        EXPECT_NE(id, engine::kNoEffect);
        EXPECT_TRUE(seen.insert(id).second);
        EXPECT_EQ(pool.find(id), static_cast<size_t>(i % 2));
    }
    const auto stolen = pool.idAt(0);
    pool.assign(0, false);
    EXPECT_FALSE(pool.find(stolen).has_value());  // an id whose voice was taken is gone
    EXPECT_FALSE(pool.find(engine::kNoEffect).has_value());
}
