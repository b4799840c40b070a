#pragma once

#include "core/framework.h"
#include "core/system_entry.h"
#include "support/test_world.h"

namespace test {

// A headless world with helpers that build the launch scene's spine (application root and system
// registry) on one object. TestWorld resets the core's class-wide state around each test.
class CoreWorld : public TestWorld {
protected:
    Game::Framework* AddRoot() {
        if (spine == nullptr) spine = Spawn("Framework");
        return spine->AddComponent<Game::Framework>();
    }
    Game::SystemEntry* AddRegistry() {
        if (spine == nullptr) spine = Spawn("Framework");
        return spine->AddComponent<Game::SystemEntry>();
    }

    rt::GameObject* spine = nullptr;
};

}  // namespace test
