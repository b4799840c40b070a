#pragma once

#include "data/tables/data_table.h"
#include "data/tables/entity_name_row.h"

namespace Table {

// Motorcycles by id, parsed from "Table/Motorcycle.bytes".
class MotorcycleTable : public DataTable<MotorcycleTable, EntityNameRow> {
public:
    static constexpr const char* kMissingIdMessage = "Motorcycle表没有id {0},请检查";
};

}  // namespace Table
