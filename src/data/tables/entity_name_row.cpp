/*
 * Reads one row by calling the reader in file order; the cursor only moves forward, so swapping
 * the calls would misread both fields.
 */
#include "data/tables/entity_name_row.h"

#include "data/tables/byte_reader.h"

namespace Table {

EntityNameRow EntityNameRow::Read(ByteReader& reader) {
    EntityNameRow row;
    row.id = reader.ReadInt32();
    row.entityName = reader.ReadString();
    return row;
}

}  // namespace Table
