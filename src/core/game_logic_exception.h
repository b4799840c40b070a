#pragma once

#include <stdexcept>
#include <string>

namespace Game {

// A broken game-logic precondition (a missing system a part depends on, misuse of a registry).
// Carries only its message; nothing in the game catches it except around loading the save.
class GameLogicException : public std::runtime_error {
public:
    explicit GameLogicException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Game
