/*
 * Keeps one process-wide list of named callbacks behind the class's static functions. Registering,
 * testing and running all look names up through the same linear search, and registration is what
 * keeps names unique. Running copies the callback out before the call, so the list may change
 * meanwhile.
 */
#include "platform/debug_console/debug_console.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace rt {

namespace {

struct Action {
    std::string name;
    std::function<void()> callback;
};

// A handful of actions at most: a list keeps their order for the overlay's buttons.
std::vector<Action>& Actions() {
    // Built on first use, so an action registered during static initialisation still finds a
    // constructed list.
    static std::vector<Action> actions;
    return actions;
}

std::vector<Action>::iterator Find(std::string_view name) {
    return std::find_if(Actions().begin(), Actions().end(), [&](const Action& a) { return a.name == name; });
}

}  // namespace

void DebugConsole::RegisterAction(std::string name, std::function<void()> callback) {
    if (auto it = Find(name); it != Actions().end()) {
        // Assigned in place, so the action's button does not move.
        it->callback = std::move(callback);
        return;
    }
    Actions().push_back(Action{std::move(name), std::move(callback)});
}

bool DebugConsole::HasAction(std::string_view name) {
    return Find(name) != Actions().end();
}

std::vector<std::string> DebugConsole::ActionNames() {
    std::vector<std::string> names;
    names.reserve(Actions().size());
    for (const Action& action : Actions()) names.push_back(action.name);
    return names;
}

void DebugConsole::RunAction(std::string_view name) {
    auto it = Find(name);
    if (it == Actions().end()) {
        // Split off so that the message does not end in an empty list of names.
        if (Actions().empty())
            throw std::invalid_argument(
                fmt::format("no debug console action '{0}'; none is registered", name));
        throw std::invalid_argument(fmt::format("no debug console action '{0}'; the actions are: {1}", name,
                                                fmt::join(ActionNames(), ", ")));
    }
    // A copy: the callback may register actions, which can move the list.
    const std::function<void()> callback = it->callback;
    // Calling an empty std::function would throw std::bad_function_call; an action registered
    // without a callback does nothing.
    if (callback) callback();
}

void ResetDebugConsoleForTests() {
    Actions().clear();
}

}  // namespace rt
