#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "data/tables/byte_reader.h"

namespace Table {

// The duplicate-id error, worded as the id index's map reports a repeated key.
[[noreturn]] void ThrowDuplicateId(std::int32_t id);

// The layout every table file shares: an int32 row count N, then N rows back to back; trailing
// bytes are ignored. `Row` provides `static constexpr std::size_t kMinBytes` (its smallest
// encoding), `static Row Read(ByteReader&)` and `Id()`.
//
// `values` is replaced (never merged) and `valueDic` cleared once the count has been read; then
// each row is read, indexed and appended in file order. A failing row (cut short, or a repeated
// id) stops the parse with its error and is in neither container, so both keep exactly the rows
// before it. A file too short for the count, or a negative count, fails before either changes.
// Rows are reserved only as far as the bytes left can hold, never from the count alone.
template <class Row>
void ParseRows(std::span<const std::uint8_t> bytes, std::optional<std::vector<Row>>& values,
               std::map<std::int32_t, Row>& valueDic) {
    ByteReader reader(bytes);
    const std::size_t count = reader.ReadCount(0);
    std::vector<Row>& rows = values.emplace();
    rows.reserve(std::min(count, reader.Remaining() / Row::kMinBytes));
    valueDic.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Row row = Row::Read(reader);
        if (!valueDic.emplace(row.Id(), row).second) ThrowDuplicateId(row.Id());
        rows.push_back(std::move(row));
    }
}

// The row indexed under `id`; std::out_of_range with the table's own missing-id message (its {0}
// is the id in decimal) when there is none.
template <class Row>
const Row& FindRow(const std::map<std::int32_t, Row>& valueDic, std::int32_t id,
                   fmt::format_string<std::int32_t> missingIdMessage) {
    auto it = valueDic.find(id);
    if (it == valueDic.end())
        throw std::out_of_range(fmt::vformat(missingIdMessage, fmt::make_format_args(id)));
    return it->second;
}

}  // namespace Table
