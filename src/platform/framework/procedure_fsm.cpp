/*
 * Runs a fixed set of procedures, at most one of them current. The constructor indexes them by
 * dynamic class in byType, whose raw pointers refer to objects owned by the vector; Start,
 * ChangeProcedure and Update then work through current. A null current means not running, and
 * shutDown makes the end final.
 */
#include "platform/framework/procedure_fsm.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/type_name.h"

namespace rt {

ProcedureFsm::ProcedureFsm(std::vector<std::unique_ptr<ProcedureBase>> procedures)
    : procedures(std::move(procedures)) {
    // The parameter has the member's name and is already moved from, so this-> is needed to reach
    // the filled vector.
    for (const auto& procedure : this->procedures) {
        if (procedure == nullptr) throw std::invalid_argument("Procedure is invalid.");
        const ProcedureBase& node = *procedure;
        const std::type_info& type = typeid(node);
        if (!byType.emplace(type, procedure.get()).second) {
            throw std::invalid_argument(
                fmt::format("Procedure '{0}' is already held by the state machine.", DottedTypeName(type)));
        }
    }
    // Initialised only once the set is complete, so a procedure may look up the others in OnInit.
    for (const auto& procedure : this->procedures) procedure->OnInit(*this);
}

ProcedureFsm::~ProcedureFsm() {
    Shutdown();
}

void ProcedureFsm::Start(const std::type_info& entrance) {
    if (current != nullptr || shutDown) throw std::logic_error("Procedure state machine is already running.");
    current = &Require(entrance);
    current->OnEnter();
}

void ProcedureFsm::ChangeProcedure(const std::type_info& type) {
    if (current == nullptr) throw std::logic_error("Procedure state machine is not running.");
    // Looked up before anything is left, so an unheld class throws with the current procedure
    // still in place.
    ProcedureBase& next = Require(type);
    current->OnLeave(false);
    current = &next;
    // Entering comes last, so an OnEnter that changes procedure again leaves no step to run
    // afterwards.
    current->OnEnter();
}

bool ProcedureFsm::HasProcedure(const std::type_info& type) const {
    return Find(type) != nullptr;
}

void ProcedureFsm::Update(float elapseSeconds, float realElapseSeconds) {
    if (current != nullptr) current->OnUpdate(elapseSeconds, realElapseSeconds);
}

void ProcedureFsm::Shutdown() {
    if (shutDown) return;
    // Set before the hooks run, so a Shutdown called from one of them returns at once.
    shutDown = true;
    if (current != nullptr) {
        ProcedureBase* leaving = current;
        // Cleared first, so a ChangeProcedure from inside OnLeave(true) throws instead of entering
        // another procedure.
        current = nullptr;
        leaving->OnLeave(true);
    }
    for (const auto& procedure : procedures) procedure->OnDestroy();
}

ProcedureBase* ProcedureFsm::Find(const std::type_info& type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

ProcedureBase& ProcedureFsm::Require(const std::type_info& type) const {
    ProcedureBase* procedure = Find(type);
    if (procedure == nullptr) {
        throw std::invalid_argument(
            fmt::format("Procedure '{0}' is not held by the state machine.", DottedTypeName(type)));
    }
    return *procedure;
}

}  // namespace rt
