/*
 * Checks the reaction delay of a simulated player and the arithmetic of the difficulty table, all
 * without running the game. The player tests go through Play, which turns one spell of a near car
 * into the first times the finger lifts and presses, and compare those with the spell's ends
 * shifted by the reaction time. The table tests build run rows by hand, summarise them into one
 * line for their level, and send a row to text and back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "naive_players.h"
#include "report_table.h"

namespace test {
namespace {

using DifficultyReport::PlayerKind;
using DifficultyReport::ReactivePlayer;

constexpr double kFrame = 1.0 / 60.0;

// Feeds the player a car that is near from `nearFrom` to `nearUntil` (s) and returns the times the
// finger went up and came back down.
struct Changes {
    std::optional<double> up, down;
};
Changes Play(double nearFrom, double nearUntil, double reaction) {
    ReactivePlayer player(reaction);
    Changes changes;
    bool wasDown = true;
    // Frames 0 to 600 cover 0 to 10 s, so a change due after 10 s stays empty in the result.
    for (int frame = 0; frame <= 600; ++frame) {
        const double now = frame * kFrame;
        const bool down = player.Update(now, now >= nearFrom && now < nearUntil);
        // The first lift and the first press are kept and later ones ignored. wasDown starts true,
        // so a player already up on frame 0 counts as lifting at 0 s.
        if (wasDown && !down && !changes.up) changes.up = now;
        if (!wasDown && down && !changes.down) changes.down = now;
        wasDown = down;
    }
    return changes;
}

TEST(ReactivePlayerTest, LiftsAndPressesAgainOneReactionTimeAfterWhatItSees) {
    struct Case {
        double nearFrom, nearUntil, reaction;
    };
    // The second case is near for 0.1 s, less than the 0.3 s reaction: the lift is still due at
    // 2.8 s and the press at 2.9 s, so a short sighting must be delayed, not dropped.
    for (const Case& c : std::vector<Case>{{1.0, 3.0, 0.3}, {2.5, 2.6, 0.3}, {1.0, 4.0, 0.5}}) {
        const Changes changes = Play(c.nearFrom, c.nearUntil, c.reaction);
        ASSERT_TRUE(changes.up && changes.down) << c.nearFrom;
        EXPECT_NEAR(*changes.up, c.nearFrom + c.reaction, kFrame) << c.nearFrom;
        EXPECT_NEAR(*changes.down, c.nearUntil + c.reaction, kFrame) << c.nearFrom;
    }
}

TEST(ReactivePlayerTest, HoldsWhenNoCarComesNear) {
    // The car comes near at 100 s, far beyond the 10 s that Play simulates.
    EXPECT_FALSE(Play(100, 101, 0.3).up);
}

TEST(DifficultyTableTest, AveragesTheAutopilotsWonRunsAndRatesEveryPlayer) {
    std::vector<DifficultyReport::RunRow> rows;
    auto add = [&](PlayerKind player, bool victory, float seconds, int releases, float closest) {
        rows.push_back({"Level_2_1", player, {victory, seconds, releases, closest}});
    };
    add(PlayerKind::Autopilot, true, 30, 2, 6.5f);
    add(PlayerKind::Autopilot, true, 40, 4, 5.0f);
    add(PlayerKind::Autopilot, false, 7, 0, 0.5f);  // a loss counts in the rate, not in the length
    add(PlayerKind::Holder, false, 7, 0, 0.5f);
    add(PlayerKind::Reactive, true, 45, 3, 4.0f);
    add(PlayerKind::Reactive, false, 12, 1, 1.0f);
    const auto lines = DifficultyReport::Summarise(rows);
    ASSERT_EQ(lines.size(), 1u);
    // The length is (30 + 40) / 2 = 35, without the 7 s loss. The smallest gap, 0.5, occurs only
    // in lost runs, so those do count for the closest car.
    EXPECT_FLOAT_EQ(lines[0].seconds, 35);
    EXPECT_FLOAT_EQ(lines[0].releases, 2);
    EXPECT_FLOAT_EQ(lines[0].closestCar, 0.5f);
    EXPECT_NEAR(lines[0].autopilotWins, 2.0 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(lines[0].holderWins, 0);
    EXPECT_FLOAT_EQ(lines[0].reactiveWins, 0.5f);
}

TEST(DifficultyTableTest, ARunLineReadsBackAsWritten) {
    // 51.25 and 3.5 are exact in binary, so a short decimal text can give them back unchanged.
    const DifficultyReport::RunRow row{"Level_5_4", PlayerKind::Reactive, {true, 51.25f, 7, 3.5f}};
    const DifficultyReport::RunRow back = DifficultyReport::ParseRun(DifficultyReport::FormatRun(row));
    EXPECT_EQ(back.level, row.level);
    EXPECT_EQ(back.player, row.player);
    EXPECT_EQ(back.result.victory, row.result.victory);
    EXPECT_FLOAT_EQ(back.result.seconds, row.result.seconds);
    EXPECT_EQ(back.result.releases, row.result.releases);
    EXPECT_FLOAT_EQ(back.result.closestCar, row.result.closestCar);
    EXPECT_THROW(DifficultyReport::ParseRun("run Level_5_4 pilot 1 2 3 4"), std::runtime_error);
}

}  // namespace
}  // namespace test
