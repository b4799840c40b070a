/*
 * Builds the message from the table's runtime type and the missing key, so callers pass no text.
 */
#include "core/table_key_not_found_exception.h"

#include <fmt/format.h>

#include "platform/engine/type_name.h"

namespace Game {

TableKeyNotFoundException::TableKeyNotFoundException(const std::type_info& tableType, int key)
    : std::out_of_range(fmt::format("table {0} no key: {1}", rt::DottedTypeName(tableType), key)) {}

}  // namespace Game
