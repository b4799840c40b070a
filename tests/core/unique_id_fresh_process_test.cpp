#include <gtest/gtest.h>

#include "core/unique_id_generator.h"

namespace {

// Nothing else runs in this process, so no class has drawn an id yet.
TEST(UniqueIdGeneratorFreshProcess, FirstThreeDrawsAreZeroOneTwo) {
    EXPECT_EQ(Game::UniqueIdGenerator::GetUniqueId(), 0);
    EXPECT_EQ(Game::UniqueIdGenerator::GetUniqueId(), 1);
    EXPECT_EQ(Game::UniqueIdGenerator::GetUniqueId(), 2);
}

}  // namespace
