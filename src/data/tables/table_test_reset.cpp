/*
 * Empties the static containers of the level, character and motorcycle tables. The list is written
 * by hand, so a new table needs its own call.
 */
#include "data/tables/table_test_reset.h"

#include "data/tables/character_table.h"
#include "data/tables/level_table.h"
#include "data/tables/motorcycle_table.h"

namespace Table {

namespace {

template <class T>
void ResetTable() {
    // Makes the rows absent, unlike parsing a file with zero rows, which leaves an empty vector.
    T::values.reset();
    T::valueDic.clear();
}

}  // namespace

void ResetTablesForTests() {
    ResetTable<LevelTable>();
    ResetTable<CharacterTable>();
    ResetTable<MotorcycleTable>();
}

}  // namespace Table
