/*
 * Checks how a list of named parsers is run against binary table files. A test writes its files
 * with WriteTable, wraps the real parsers with Entry, starts LoadTables and steps frames until the
 * task is done. The order of parser calls is collected in `parsed`, while the rows land in the
 * tables' static storage, so results are read from both places. The manager's hold counts then
 * show whether a file was let go, after a good load and after a failed parse.
 */
#include "data/tables/table_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/resources/resource_world.h"
#include "data/tables/character_table.h"
#include "data/tables/level_table.h"
#include "data/tables/table_test_reset.h"
#include "table_cases.h"
#include "support/task_error.h"

namespace test {
namespace {

using test::ErrorOf;

using Game::TableLoader;

class TableLoaderTest : public ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        // Parsed rows live in static members and outlast a test, so they are cleared before it as
        // well as after it; otherwise the check that LevelTable has no values could see rows from
        // earlier in the process.
        Table::ResetTablesForTests();
    }
    void TearDown() override {
        ResourceWorld::TearDown();
        Table::ResetTablesForTests();
    }

    void WriteTable(std::string_view name, const TableBytes& file) {
        const std::span<const std::uint8_t> bytes = file.Span();
        assets.Write("Assets/Game/Table/" + std::string(name) + ".bytes",
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // A registry entry that notes its turn, then hands the bytes to `parse`.
    TableLoader::Registry::value_type Entry(std::string name, TableLoader::Parser parse) {
        // The name is noted before parsing, so a table whose parser throws still shows up in
        // `parsed`. The lambda captures `this`, so the fixture must outlive the load.
        return {name, [this, name, parse](std::span<const std::uint8_t> bytes) {
                    parsed.push_back(name);
                    parse(bytes);
                }};
    }
    void StepUntilDone(const rt::Task<void>& task) {
        // The cap of 20 frames turns a load that never finishes into a failed assertion instead of
        // a hang.
        for (int frame = 0; frame < 20 && !task.IsCompleted(); ++frame) Step();
        ASSERT_TRUE(task.IsCompleted());
    }

    std::vector<std::string> parsed;
};

TEST_F(TableLoaderTest, TheGamesEmptyRegistryReadsNothingAndIsDoneAtOnce) {
    rt::Task<void> task = TableLoader::LoadTables();
    EXPECT_TRUE(task.IsCompleted()) << "a load would complete a frame later at the earliest";
    EXPECT_NO_THROW(task.Result());
    EXPECT_FALSE(Table::LevelTable::values.has_value());
}

TEST_F(TableLoaderTest, EachRegisteredTableIsParsedFromItsFileInRegistryOrderAndReleased) {
    TableBytes level;
    level.Int32(1);
    LevelCase::WriteRow(level, 4);
    TableBytes character;
    character.Int32(1);
    CharacterCase::WriteRow(character, 9);
    WriteTable("Level", level);
    WriteTable("Character", character);

    rt::Task<void> task = TableLoader::LoadTables(
        {Entry("Level", &Table::LevelTable::Parse), Entry("Character", &Table::CharacterTable::Parse)});
    StepUntilDone(task);

    EXPECT_EQ(ErrorOf(task), "no error");
    EXPECT_EQ(parsed, (std::vector<std::string>{"Level", "Character"}));
    EXPECT_EQ(Table::LevelTable::GetValueOrThrErr(4), LevelCase::Row(4));
    EXPECT_EQ(Table::CharacterTable::GetValueOrThrErr(9), CharacterCase::Row(9));
    EXPECT_EQ(manager->HoldCount("Assets/Game/Table/Level.bytes"), 0);
    EXPECT_EQ(manager->HoldCount("Assets/Game/Table/Character.bytes"), 0);
}

TEST_F(TableLoaderTest, AMissingFileEndsTheLoadWithAnErrorNamingItsPath) {
    TableBytes character;
    // A valid file with zero rows: Character could be loaded, so its absence from `parsed` shows
    // that the load stopped at Level.
    character.Int32(0);
    WriteTable("Character", character);

    rt::Task<void> task = TableLoader::LoadTables(
        {Entry("Level", &Table::LevelTable::Parse), Entry("Character", &Table::CharacterTable::Parse)});
    StepUntilDone(task);

    EXPECT_NE(ErrorOf(task).find("Assets/Game/Table/Level.bytes"), std::string::npos) << ErrorOf(task);
    EXPECT_TRUE(parsed.empty()) << "the tables after the failed one are left alone";
}

TEST_F(TableLoaderTest, AParseErrorEndsTheLoadAndStillReleasesTheAsset) {
    TableBytes truncated;
    // The count promises two rows but one follows, so the parser stores row 1 and then runs out of
    // bytes on the second.
    truncated.Int32(2);
    LevelCase::WriteRow(truncated, 1);
    WriteTable("Level", truncated);
    TableBytes character;
    character.Int32(0);
    WriteTable("Character", character);

    rt::Task<void> task = TableLoader::LoadTables(
        {Entry("Level", &Table::LevelTable::Parse), Entry("Character", &Table::CharacterTable::Parse)});
    StepUntilDone(task);

    EXPECT_THROW(task.Result(), std::out_of_range);
    EXPECT_EQ(parsed, (std::vector<std::string>{"Level"}));
    EXPECT_EQ(Table::LevelTable::GetValueOrThrErr(1), LevelCase::Row(1)) << "rows before the cut stay";
    EXPECT_EQ(manager->HoldCount("Assets/Game/Table/Level.bytes"), 0);
}

}  // namespace
}  // namespace test
