/*
 * Checks the event ids drawn per class by rt::FrameworkEventId: negative, distinct, and the same
 * on every later call.
 */
#include "platform/framework/game_event_args.h"

#include <gtest/gtest.h>

#include <set>

#include "core/unique_id_generator.h"

namespace {

// Empty types that serve only as template arguments, one id for each.
struct LoadedEvent {};
struct FailedEvent {};
struct ProgressEvent {};
struct GameEvent {};

TEST(FrameworkEventIdTest, IdsAreNegativeDistinctStableAndApartFromClassIds) {
    const int loaded = rt::FrameworkEventId<LoadedEvent>();
    const int failed = rt::FrameworkEventId<FailedEvent>();
    const int progress = rt::FrameworkEventId<ProgressEvent>();
    EXPECT_EQ(std::set<int>({loaded, failed, progress}).size(), 3u);
    for (int id : {loaded, failed, progress}) EXPECT_LE(id, -1);
    // Compared relative to each other, since the start depends on earlier draws: -5 would be
    // followed by -6 and -7.
    EXPECT_EQ(failed, loaded - 1) << "drawn downwards in first-use order";
    EXPECT_EQ(progress, failed - 1);

    EXPECT_EQ(rt::FrameworkEventId<LoadedEvent>(), loaded) << "drawn once per class";
    // The game's class ids count up from 0, so the two ranges never meet.
    EXPECT_GE(Game::ClassId<GameEvent>(), 0);
}

}  // namespace
