#pragma once

#include <gtest/gtest.h>

#include "data/save/persistence_data.h"

namespace test {

// A record as a clear leaves it once it has been saved on the way out: every field at its default
// except the format version every save writes, the focus-loss time of that last save, and at most the
// one second of play the clear's own frame may complete.
inline void ExpectFreshSavedRecord(const Game::PersistenceData& saved) {
    const Game::PersistenceData fresh;
    EXPECT_EQ(saved.dataVersion, 1);
    EXPECT_GE(saved.lastLeaveGameUtcTime, 0);
    EXPECT_LE(saved.totalGameTime, 1u);
    EXPECT_EQ(saved.gameLaunchTimes, fresh.gameLaunchTimes);
    EXPECT_EQ(saved.firstLaunchGameUtcTimestamp, fresh.firstLaunchGameUtcTimestamp);
    EXPECT_EQ(saved.variantVersion, fresh.variantVersion);
    EXPECT_EQ(saved.variantName, fresh.variantName);
    EXPECT_EQ(saved.QualityLevel, fresh.QualityLevel);
    EXPECT_EQ(saved.isMute, fresh.isMute);
    EXPECT_EQ(saved.coin, fresh.coin);
    EXPECT_EQ(saved.level, fresh.level);
    EXPECT_EQ(saved.currentLevel, fresh.currentLevel);
    EXPECT_EQ(saved.stage, fresh.stage);
    EXPECT_EQ(saved.currentStage, fresh.currentStage);
    EXPECT_EQ(saved.passLevel, fresh.passLevel);
    EXPECT_EQ(saved.nowLevelPlayCount, fresh.nowLevelPlayCount);
    EXPECT_EQ(saved.getCoinCount, fresh.getCoinCount);
}

}  // namespace test
