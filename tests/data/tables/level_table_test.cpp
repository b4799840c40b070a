/*
 * Checks how LevelTable::Parse reads its binary rows: a row count, then for each row four int32
 * fields with a counted road array in the middle. Files are built by hand or with TableBytes,
 * parsed, and read back through values and GetValueOrThrErr. The parsed rows are static state,
 * which the fixture resets around each test.
 */
#include "data/tables/level_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "table_cases.h"

namespace test {
namespace {

using Table::LevelTable;

class LevelTableTest : public TableCaseTest<LevelCase> {};

// The size adds up as 4 bytes of row count plus a 28-byte row: three int32 (id, start, road
// count), two roads, then finish and AiCount.
TEST_F(LevelTableTest, TheWorkedOneRowFileIsThirtyTwoBytesAndParsesToItsRow) {
    // count 1; Id 1, StartRoadId 10, roads [11, 12], FinishRoadId 13, AiCount 2.
    const std::vector<std::uint8_t> file = {
        1, 0, 0, 0, 1, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0, 13, 0, 0, 0, 2, 0, 0, 0,
    };
    ASSERT_EQ(file.size(), 32u);
    LevelTable::Parse(file);

    ASSERT_TRUE(LevelTable::values.has_value());
    ASSERT_EQ(LevelTable::values->size(), 1u);
    const LevelTable::Value& row = LevelTable::GetValueOrThrErr(1);
    EXPECT_EQ(row.Id(), 1);
    EXPECT_EQ(row.StartRoadId(), 10);
    EXPECT_EQ(row.RoadIdsArray(), (std::vector<std::int32_t>{11, 12}));
    EXPECT_EQ(row.FinishRoadId(), 13);
    EXPECT_EQ(row.AiCount(), 2);
    EXPECT_EQ(LevelTable::values->front(), row);
}

TEST_F(LevelTableTest, FieldsAreSignedLittleEndian) {
    TableBytes file;
    // 0x01020304 is stored as 04 03 02 01, so reading in the wrong byte order would give
    // 0x04030201.
    file.Int32(1).Int32(-2).Int32(0x01020304).Int32Array({std::numeric_limits<std::int32_t>::min()});
    file.Int32(std::numeric_limits<std::int32_t>::max()).Int32(0);
    LevelTable::Parse(file.Span());

    const LevelTable::Value& row = LevelTable::GetValueOrThrErr(-2);
    EXPECT_EQ(row.StartRoadId(), 0x01020304);
    EXPECT_EQ(row.RoadIdsArray(), (std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min()}));
    EXPECT_EQ(row.FinishRoadId(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(LevelTableTest, ARoadCountOfZeroGivesAnEmptyArrayAndTheNextFieldsFollowAtOnce) {
    TableBytes file;
    file.Int32(2);
    file.Int32(1).Int32(10).Int32Array({}).Int32(13).Int32(4);
    // Row 2 starts at byte 24, after the count and a 20-byte row; a misread empty array would
    // shift it.
    LevelCase::WriteRow(file, 2);
    LevelTable::Parse(file.Span());

    const LevelTable::Value& row = LevelTable::GetValueOrThrErr(1);
    EXPECT_TRUE(row.RoadIdsArray().empty());
    EXPECT_EQ(row.FinishRoadId(), 13);
    EXPECT_EQ(row.AiCount(), 4);
    EXPECT_EQ(LevelTable::GetValueOrThrErr(2), LevelCase::Row(2));
}

// Road counts that cannot be met fail before an array is sized from them; the row is dropped.
TEST_F(LevelTableTest, ARoadCountThatCannotBeMetIsOutOfRange) {
    // 3 is the near miss: it needs 12 bytes where 8 remain.
    const std::int32_t counts[] = {-1, std::numeric_limits<std::int32_t>::min(), 3,
                                   std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t count : counts) {
        SCOPED_TRACE(count);
        TableBytes file;
        file.Int32(2);
        LevelCase::WriteRow(file, 1);
        file.Int32(2).Int32(20).Int32(count).Int32(21).Int32(22);  // room for two elements at most
        EXPECT_THROW(LevelTable::Parse(file.Span()), std::out_of_range);
        // Row 1 was complete before the failure and stays. The tables are not reset between
        // counts, so each Parse must also replace the rows of the previous one.
        ExpectHolds({1});
    }
}

}  // namespace
}  // namespace test
