#pragma once

#include <stdexcept>
#include <typeinfo>

namespace Game {

// A data table was asked for a key it does not hold. The message names the table by its full
// dotted class name ("table Table.LevelTable no key: 42").
class TableKeyNotFoundException : public std::out_of_range {
public:
    TableKeyNotFoundException(const std::type_info& tableType, int key);
};

}  // namespace Game
