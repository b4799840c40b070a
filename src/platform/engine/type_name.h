#pragma once

#include <string>
#include <typeinfo>

namespace rt {

// Readable C++ name of a type ("Game::VisualProcedure::GameWinNode").
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

// The last component of a qualified name ("GameWinNode").
std::string ShortTypeName(const std::type_info& type);

// The dotted form used in messages ("Game.VisualProcedure.GameWinNode").
std::string DottedTypeName(const std::type_info& type);

}  // namespace rt
