/*
 * Collects procedures in pending until Start hands them to a ProcedureFsm; from then on adding
 * throws, and frames and the final shutdown are forwarded to the machine.
 */
#include "platform/framework/procedure_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/engine/time.h"
#include "platform/engine/type_name.h"

namespace rt {

void ProcedureManager::AddProcedure(std::unique_ptr<ProcedureBase> procedure) {
    if (fsm != nullptr) {
        throw std::logic_error("Procedures cannot be added once the procedure manager has started.");
    }
    pending.push_back(std::move(procedure));
}

void ProcedureManager::Start() {
    if (entrance == nullptr) throw std::logic_error("Entrance procedure is invalid.");
    auto isEntrance = [this](const auto& procedure) {
        // A null entry is passed over here, since typeid of it would throw; the state machine's
        // constructor rejects it.
        return procedure != nullptr && typeid(*procedure) == *entrance;
    };
    if (std::ranges::none_of(pending, isEntrance)) {
        throw std::logic_error(fmt::format("Entrance procedure '{0}' is not held by the procedure manager.",
                                           DottedTypeName(*entrance)));
    }
    fsm = std::make_unique<ProcedureFsm>(std::move(pending));
    pending.clear();
    // fsm is already set, so the entrance's OnEnter can reach the machine through Fsm().
    fsm->Start(*entrance);
}

void ProcedureManager::Update() {
    if (fsm != nullptr) fsm->Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

void ProcedureManager::OnDestroy() {
    // Unregistered first, so registry lookups made in the procedures' last hooks no longer find
    // this manager.
    FrameworkComponent::OnDestroy();
    if (fsm != nullptr) fsm->Shutdown();
}

}  // namespace rt
