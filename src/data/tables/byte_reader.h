#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Table {

// Reads a table file's fields in order, little-endian, from the whole file held in memory.
// Every read is checked against the end of the buffer first: a read that would pass it raises
// std::out_of_range and touches nothing past the end. A negative count, or one whose items
// cannot fit in the bytes left, is out of range before anything is sized from it.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Offset of the next read (bytes from the start of the file).
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }

    std::int32_t ReadInt32();
    std::int16_t ReadInt16();
    // A signed 32-bit count of items that take at least `minItemBytes` each. Only the row count
    // is read with `minItemBytes` 0: rows are read one by one, so a count larger than the file
    // fails at the first row past the end and the rows before it stay.
    std::size_t ReadCount(std::size_t minItemBytes);
    // int32 element count M, then M int32 elements.
    std::vector<std::int32_t> ReadInt32Array();
    // int16 byte length L, then L bytes of UTF-8 text; L = 0 is the empty string.
    std::string ReadString();

private:
    // The next `count` bytes, or std::out_of_range when fewer are left.
    std::span<const std::uint8_t> Take(std::size_t count);
    std::size_t CheckedCount(std::int64_t count, std::size_t countOffset, std::size_t minItemBytes) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// The raw bytes of a file held in a string (a text asset's bytes()).
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace Table
