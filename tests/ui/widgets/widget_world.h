#pragma once

#include "core/coroutine_system.h"
#include "core/framework.h"
#include "core/system_entry.h"
#include "platform/ui/ui_test_world.h"

namespace test {

// A UI test world whose launch spine runs the game's routine runner (bursts fly on it).
class WidgetWorld : public UiTestWorld {
protected:
    void StartRoutineRunner() {
        rt::GameObject* spine = Spawn("Framework");
        spine->AddComponent<Game::Framework>();
        spine->AddComponent<Game::SystemEntry>();
        Game::SystemBase::Create<Game::CoroutineSystem>();
    }
    // Children of `parent` that are active (pooled copies in use).
    static int ActiveChildren(const rt::Transform* parent) {
        int n = 0;
        for (const rt::Transform* child : parent->children()) n += child->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
};

}  // namespace test
