/*
 * Reads one level row in file order. An empty road array still takes its 4-byte count, so the
 * smallest row is five int32 values, 20 bytes.
 */
#include "data/tables/level_table.h"

#include "data/tables/byte_reader.h"

namespace Table {

LevelTableRow LevelTableRow::Read(ByteReader& reader) {
    LevelTableRow row;
    row.id = reader.ReadInt32();
    row.startRoadId = reader.ReadInt32();
    row.roadIdsArray = reader.ReadInt32Array();
    row.finishRoadId = reader.ReadInt32();
    row.aiCount = reader.ReadInt32();
    return row;
}

}  // namespace Table
