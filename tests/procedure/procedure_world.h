#pragma once

#include <memory>

#include "platform/tasks.h"
#include "procedure/game_procedure.h"
#include "procedure/procedure_flow_map.h"
#include "support/test_world.h"

namespace test {

// A headless world with helpers for the procedure runner (TestWorld resets its class-wide state).
class ProcedureWorld : public TestWorld {
protected:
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
