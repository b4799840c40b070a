#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace Table {

class ByteReader;

// The row of the tables that name an entity asset per id (characters, motorcycles). File layout:
// Id int32, EntityName (int16 byte length, then that many bytes of UTF-8).
class EntityNameRow {
public:
    static constexpr std::size_t kMinBytes = 6;
    static EntityNameRow Read(ByteReader& reader);

    std::int32_t Id() const { return id; }
    void SetId(std::int32_t value) { id = value; }
    // Entity asset name; empty (never absent) when the file stores length 0.
    const std::string& EntityName() const { return entityName; }
    void SetEntityName(std::string value) { entityName = std::move(value); }

    bool operator==(const EntityNameRow&) const = default;

private:
    std::int32_t id = 0;
    std::string entityName;
};

}  // namespace Table
