#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "data/tables/character_table.h"
#include "data/tables/level_table.h"
#include "data/tables/motorcycle_table.h"
#include "data/tables/table_test_reset.h"
#include "table_bytes.h"

namespace Table {

inline void PrintTo(const LevelTable::Value& row, std::ostream* out) {
    *out << fmt::format("{{Id {0}, StartRoadId {1}, RoadIdsArray [{2}], FinishRoadId {3}, AiCount {4}}}",
                        row.Id(), row.StartRoadId(), fmt::join(row.RoadIdsArray(), ", "), row.FinishRoadId(),
                        row.AiCount());
}

inline void PrintTo(const EntityNameRow& row, std::ostream* out) {
    *out << fmt::format("{{Id {0}, EntityName \"{1}\"}}", row.Id(), row.EntityName());
}

}  // namespace Table

namespace test {

// What the tests need to know of each table: how a sample row with a given id is written and what
// it parses to. Sample rows use every field, with values derived from the id.
struct LevelCase {
    using Subject = Table::LevelTable;
    static constexpr const char* kName = "Level";

    static void WriteRow(TableBytes& file, std::int32_t id) {
        file.Int32(id).Int32(id + 100).Int32Array({id + 1, id + 2}).Int32(id + 3).Int32(2);
    }
    static Subject::Value Row(std::int32_t id) {
        Subject::Value row;
        row.SetId(id);
        row.SetStartRoadId(id + 100);
        row.SetRoadIdsArray({id + 1, id + 2});
        row.SetFinishRoadId(id + 3);
        row.SetAiCount(2);
        return row;
    }
};

// Names are multi-byte so that cuts can fall inside a character.
template <class TableClass, const char* Name>
struct EntityNameCase {
    using Subject = TableClass;
    static constexpr const char* kName = Name;

    static std::string EntityName(std::int32_t id) { return fmt::format("{0}_巴士{1}", Name, id); }
    static void WriteRow(TableBytes& file, std::int32_t id) { file.Int32(id).String(EntityName(id)); }
    static typename Subject::Value Row(std::int32_t id) {
        typename Subject::Value row;
        row.SetId(id);
        row.SetEntityName(EntityName(id));
        return row;
    }
};

inline constexpr char kCharacterName[] = "Character";
inline constexpr char kMotorcycleName[] = "Motorcycle";
using CharacterCase = EntityNameCase<Table::CharacterTable, kCharacterName>;
using MotorcycleCase = EntityNameCase<Table::MotorcycleTable, kMotorcycleName>;

// A table file of sample rows and where each row starts.
struct SampleFile {
    TableBytes bytes;
    std::vector<std::size_t> rowStarts;
};

// Every test starts and ends with the tables as they are at start-up.
template <class Case>
class TableCaseTest : public ::testing::Test {
protected:
    using Subject = typename Case::Subject;
    using Value = typename Subject::Value;

    void SetUp() override { Table::ResetTablesForTests(); }
    void TearDown() override { Table::ResetTablesForTests(); }

    static SampleFile File(std::initializer_list<std::int32_t> ids) {
        SampleFile file;
        file.bytes.Int32(static_cast<std::int32_t>(ids.size()));
        for (std::int32_t id : ids) {
            file.rowStarts.push_back(file.bytes.Size());
            Case::WriteRow(file.bytes, id);
        }
        return file;
    }
    static std::vector<Value> Rows(std::initializer_list<std::int32_t> ids) {
        std::vector<Value> rows;
        for (std::int32_t id : ids) rows.push_back(Case::Row(id));
        return rows;
    }
    static std::string MissingIdMessage(std::int32_t id) {
        return std::string(Case::kName) + "表没有id " + std::to_string(id) + ",请检查";
    }

    // The table holds exactly these sample rows, in this order, each found by its id.
    static void ExpectHolds(std::initializer_list<std::int32_t> ids) {
        ASSERT_TRUE(Subject::values.has_value());
        EXPECT_EQ(*Subject::values, Rows(ids));
        EXPECT_EQ(Subject::valueDic.size(), ids.size());
        for (std::int32_t id : ids) {
            auto it = Subject::valueDic.find(id);
            ASSERT_NE(it, Subject::valueDic.end()) << "id " << id;
            EXPECT_EQ(it->second, Case::Row(id));
            EXPECT_EQ(Subject::GetValueOrThrErr(id), Case::Row(id));
        }
    }
    static void ExpectMissing(std::int32_t id) {
        try {
            (void)Subject::GetValueOrThrErr(id);
            ADD_FAILURE() << "id " << id << " was found";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(e.what(), MissingIdMessage(id));
        }
    }
};

using AllTableCases = ::testing::Types<LevelCase, CharacterCase, MotorcycleCase>;

}  // namespace test
