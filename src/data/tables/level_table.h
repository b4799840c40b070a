#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/tables/data_table.h"

namespace Table {

class ByteReader;

// One level row. File layout: Id int32, StartRoadId int32, RoadIdsArray (int32 count, then the
// ids), FinishRoadId int32, AiCount int32.
class LevelTableRow {
public:
    static constexpr std::size_t kMinBytes = 20;
    static LevelTableRow Read(ByteReader& reader);

    std::int32_t Id() const { return id; }
    void SetId(std::int32_t value) { id = value; }
    std::int32_t StartRoadId() const { return startRoadId; }
    void SetStartRoadId(std::int32_t value) { startRoadId = value; }
    const std::vector<std::int32_t>& RoadIdsArray() const { return roadIdsArray; }
    void SetRoadIdsArray(std::vector<std::int32_t> value) { roadIdsArray = std::move(value); }
    std::int32_t FinishRoadId() const { return finishRoadId; }
    void SetFinishRoadId(std::int32_t value) { finishRoadId = value; }
    // Traffic cars on the level.
    std::int32_t AiCount() const { return aiCount; }
    void SetAiCount(std::int32_t value) { aiCount = value; }

    bool operator==(const LevelTableRow&) const = default;

private:
    std::int32_t id = 0;
    std::int32_t startRoadId = 0;
    std::vector<std::int32_t> roadIdsArray;
    std::int32_t finishRoadId = 0;
    std::int32_t aiCount = 0;
};

// Levels by id, parsed from "Table/Level.bytes"; rows are LevelTable::Value.
class LevelTable : public DataTable<LevelTable, LevelTableRow> {
public:
    static constexpr const char* kMissingIdMessage = "Level表没有id {0},请检查";
};

}  // namespace Table
