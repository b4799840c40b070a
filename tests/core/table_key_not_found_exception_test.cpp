#include "core/table_key_not_found_exception.h"

#include <gtest/gtest.h>

namespace Table {
// Stands in for a data table: the message names the table's class.
struct CoreProbeTable {};
}  // namespace Table

namespace {

TEST(TableKeyNotFoundExceptionTest, NamesTheTableByItsDottedNameAndTheKeyInDecimal) {
    EXPECT_STREQ(Game::TableKeyNotFoundException(typeid(Table::CoreProbeTable), 42).what(),
                 "table Table.CoreProbeTable no key: 42");
    EXPECT_STREQ(Game::TableKeyNotFoundException(typeid(Table::CoreProbeTable), -7).what(),
                 "table Table.CoreProbeTable no key: -7");
}

}  // namespace
