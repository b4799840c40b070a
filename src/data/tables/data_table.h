#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "data/tables/row_parser.h"

namespace Table {

// The class-wide part every table shares: its rows, their id index, Parse and the lookup that
// fails loudly. `Self` names its missing-id message (`static constexpr kMissingIdMessage`, with {0}
// for the id); `Row` is the row class (see ParseRows). One copy per table class per process,
// filled only by Parse; rows are never changed after parsing.
template <class Self, class Row>
class DataTable {
public:
    using Value = Row;

    // All rows in file order; absent until the first parse.
    static inline std::optional<std::vector<Value>> values;
    // Id index of `values`.
    static inline std::map<std::int32_t, Value> valueDic;

    // Replaces the table with a whole file's rows. std::out_of_range when the file is shorter than
    // its counts demand, std::invalid_argument on a repeated id; the rows before the fault stay.
    static void Parse(std::span<const std::uint8_t> bytes) { ParseRows(bytes, values, valueDic); }

    // The row with `id`; std::out_of_range with the table's missing-id message when there is none.
    static const Value& GetValueOrThrErr(std::int32_t id) { return FindRow(valueDic, id, Self::kMissingIdMessage); }
};

}  // namespace Table
