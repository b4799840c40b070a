#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The debug console's actions: named callbacks that testers run by name, from a button of the
// window's overlay or from the command line. An action stays registered for the whole run. Needs no
// window or GL context. Class-wide; main thread only.
class DebugConsole {
public:
    DebugConsole() = delete;

    // Adds the action `name` (shown as its button's label) after the others; a name already
    // registered keeps its place and takes the new callback.
    static void RegisterAction(std::string name, std::function<void()> callback);
    static bool HasAction(std::string_view name);
    // The names, in registration order.
    static std::vector<std::string> ActionNames();

    // Runs the action's callback now; what it throws reaches the caller. Throws std::invalid_argument
    // "no debug console action 'X'; the actions are: A, B" (or "…; none is registered") for an unknown
    // name.
    static void RunAction(std::string_view name);

private:
    friend void ResetDebugConsoleForTests();
};

// Test-only: no action registered. Test fixtures call it between tests; the game never does.
void ResetDebugConsoleForTests();

}  // namespace rt
