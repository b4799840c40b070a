/*
 * Decodes little-endian integers, counted arrays and strings from one buffer with a single forward
 * cursor. Only Take moves the cursor, and it checks the bytes left first, so a refused Take leaves
 * the position unchanged. Lengths go through CheckedCount before anything is allocated for them.
 */
#include "data/tables/byte_reader.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/tables/utf8_decoder.h"

namespace Table {

std::span<const std::uint8_t> ByteReader::Take(std::size_t count) {
    // Comparing with Remaining() avoids the overflow that position_ + count could have;
    // Remaining() cannot wrap, because position_ never passes the end.
    if (count > Remaining()) {
        throw std::out_of_range(fmt::format("Table data ends at byte {0}: {1} bytes needed at offset {2}",
                                            bytes_.size(), count, position_));
    }
    std::span<const std::uint8_t> taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
}

std::int32_t ByteReader::ReadInt32() {
    std::span<const std::uint8_t> b = Take(4);
    // Each byte is widened to unsigned before its shift, so a high bit in b[3] never lands in a
    // signed int's sign bit. Bytes 01 02 00 00 give 513.
    const std::uint32_t bits = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                               std::uint32_t{b[3]} << 24;
    return static_cast<std::int32_t>(bits);
}

std::int16_t ByteReader::ReadInt16() {
    std::span<const std::uint8_t> b = Take(2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | b[1] << 8));
}

std::size_t ByteReader::CheckedCount(std::int64_t count, std::size_t countOffset,
                                     std::size_t minItemBytes) const {
    if (count < 0) {
        throw std::out_of_range(
            fmt::format("Table data has a negative count {0} at offset {1}", count, countOffset));
    }
    const auto items = static_cast<std::size_t>(count);
    // Testing for 0 first prevents a division by zero. With 10 bytes left and 4-byte items, 10 / 4
    // = 2, so a count of 3 is refused.
    if (minItemBytes != 0 && items > Remaining() / minItemBytes) {
        throw std::out_of_range(
            fmt::format("Table data ends at byte {0}: the count {1} at offset {2} needs {3} bytes",
                        bytes_.size(), count, countOffset, items * minItemBytes));
    }
    return items;
}

std::size_t ByteReader::ReadCount(std::size_t minItemBytes) {
    // Saved before the read moves the cursor, so an error names the offset of the count itself.
    const std::size_t at = position_;
    return CheckedCount(ReadInt32(), at, minItemBytes);
}

std::vector<std::int32_t> ByteReader::ReadInt32Array() {
    const std::size_t count = ReadCount(4);
    std::vector<std::int32_t> elements(count);
    for (std::int32_t& element : elements) element = ReadInt32();
    return elements;
}

std::string ByteReader::ReadString() {
    const std::size_t at = position_;
    const std::size_t length = CheckedCount(ReadInt16(), at, 1);
    if (length == 0) return {};
    return DecodeUtf8(Take(length));
}

}  // namespace Table
