#pragma once

#include <memory>

#include "platform/tasks.h"
#include "procedure/game_procedure.h"
#include "procedure/nodes/game_start_up_init_node.h"
#include "procedure/procedure_flow_map.h"
#include "support/test_world.h"

namespace test {

// A headless world with helpers for the procedure runner (TestWorld resets its class-wide state).
// Start-up waits for ever, leaving only when a test makes it: the world has none of the framework's
// managers the game's start-up needs.
class ProcedureWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Game::VisualProcedure::GameStartUpInitNode::SetStartUpRoutine(
            []() -> rt::Task<void> { co_await rt::WaitUntil([] { return false; }); });
    }

    Game::VisualProcedure::GameProcedure* AddRunner() {
        if (spine == nullptr) spine = Spawn("Framework");
        return spine->AddComponent<Game::VisualProcedure::GameProcedure>();
    }

    template <class T>
    static std::unique_ptr<Game::VisualProcedure::ProcedureNodeBase> NewNode(int id) {
        auto node = std::make_unique<T>();
        node->SetID(id);
        return node;
    }

    rt::GameObject* spine = nullptr;
};

}  // namespace test
