#pragma once

#include <unistd.h>

#include <string>

namespace test {

// A command prefix under which file permissions hold for the program even when the tests run as
// root: the capabilities that bypass them are dropped for the child. Empty when they already hold.
inline std::string WithoutPermissionBypass() {
    if (::geteuid() != 0) return "";
    return "setpriv --bounding-set=-dac_override,-dac_read_search,-fowner";
}

}  // namespace test
