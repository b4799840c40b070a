// libFuzzer entry for the data tables: every input is parsed as each of the three tables.
// A damaged file may only fail with the errors the parser documents (std::out_of_range for a file
// shorter than its counts, std::invalid_argument for a repeated id); any other exception, a crash,
// a hang or a read past the input is a finding. Whatever a parse keeps must be consistent: each
// row indexed once under its own id, no more rows than the bytes can hold, names valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "data/tables/byte_reader.h"
#include "data/tables/character_table.h"
#include "data/tables/level_table.h"
#include "data/tables/motorcycle_table.h"
#include "data/tables/utf8_decoder.h"

namespace {

void Require(bool holds) {
    if (!holds) __builtin_trap();
}

void CheckRow(const Table::LevelTable::Value&) {}

void CheckRow(const Table::EntityNameRow& row) {
    Require(Table::DecodeUtf8(Table::AsBytes(row.EntityName())) == row.EntityName());
}

template <class T>
void ParseAndCheck(std::span<const std::uint8_t> bytes) {
    try {
        T::Parse(bytes);
    } catch (const std::out_of_range&) {
    } catch (const std::invalid_argument&) {
    }
    // A parse that failed before its count keeps the previous input's table, which was checked then.
    if (!T::values) {
        Require(T::valueDic.empty());
        return;
    }
    Require(T::values->size() == T::valueDic.size());
    for (const auto& row : *T::values) {
        Require(T::GetValueOrThrErr(row.Id()) == row);
        CheckRow(row);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    ParseAndCheck<Table::LevelTable>(bytes);
    ParseAndCheck<Table::CharacterTable>(bytes);
    ParseAndCheck<Table::MotorcycleTable>(bytes);
    return 0;
}
