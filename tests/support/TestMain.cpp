// The main of every test binary: GoogleTest, plus the end of a frame after each test. The director drains
// the autorelease pool after every frame; a test is the closest thing to a frame, so whatever a test
// autoreleased is released when it ends instead of looking like a leak at exit.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

namespace {

class DrainAutoreleasePool : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::AutoreleasePool::current().drain(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new DrainAutoreleasePool);
    return RUN_ALL_TESTS();
}
