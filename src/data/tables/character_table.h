#pragma once

#include "data/tables/data_table.h"
#include "data/tables/entity_name_row.h"

namespace Table {

// Characters by id, parsed from "Table/Character.bytes".
class CharacterTable : public DataTable<CharacterTable, EntityNameRow> {
public:
    static constexpr const char* kMissingIdMessage = "Character表没有id {0},请检查";
};

}  // namespace Table
