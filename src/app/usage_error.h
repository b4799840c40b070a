#pragma once

#include <stdexcept>

namespace Game::App {

// A command line that asks for something the program cannot do: the program exits with code 2 and
// the message on one line. The message names the option.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Game::App
