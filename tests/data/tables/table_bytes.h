#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace test {

// Writes a table file field by field in the tables' encoding (little-endian, no padding).
class TableBytes {
public:
    TableBytes& Int32(std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        }
        return *this;
    }
    TableBytes& Int16(std::int16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value)));
        bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
        return *this;
    }
    TableBytes& Raw(std::string_view raw) {
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        return *this;
    }
    // int32 count, then the elements.
    TableBytes& Int32Array(std::initializer_list<std::int32_t> elements) {
        Int32(static_cast<std::int32_t>(elements.size()));
        for (std::int32_t element : elements) Int32(element);
        return *this;
    }
    // int16 byte length, then the bytes.
    TableBytes& String(std::string_view utf8) {
        Int16(static_cast<std::int16_t>(utf8.size()));
        return Raw(utf8);
    }

    std::size_t Size() const { return bytes_.size(); }
    std::span<const std::uint8_t> Span() const { return bytes_; }
    // The first `size` bytes, copied so that a read past them would leave the allocation.
    std::vector<std::uint8_t> Prefix(std::size_t size) const {
        return {bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size)};
    }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace test
