/*
 * Throws the repeated-id error from one ordinary function that every ParseRows instantiation
 * shares.
 */
#include "data/tables/row_parser.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Table {

void ThrowDuplicateId(std::int32_t id) {
    throw std::invalid_argument(
        fmt::format("An item with the same key has already been added. Key: {0}", id));
}

}  // namespace Table
