/*
 * Turns a std::type_info into readable text. One function demangles the name, and the other two
 * reshape its result, one by cutting the qualifiers and one by writing each "::" as a dot.
 */
#include "platform/engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace rt {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the owner must release it with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = TypeName(type);
    // Template arguments may contain "::" too; only look before the first '<'.
    size_t limit = full.find('<');
    // For "A::B<C::D>" the limit is 4, the search backwards finds the "::" at 1, and the result is
    // "B<C::D>".
    size_t cut = full.rfind("::", limit == std::string::npos ? std::string::npos : limit);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

std::string DottedTypeName(const std::type_info& type) {
    std::string full = TypeName(type);
    std::string dotted;
    dotted.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(full[i]);
        }
    }
    return dotted;
}

}  // namespace rt
