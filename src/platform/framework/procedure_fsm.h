#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/framework/procedure_base.h"

namespace rt {

// The procedure manager's state machine: a fixed set of procedures, one instance per class, with at
// most one current. Built by the ProcedureManager at its Start; main thread only.
class ProcedureFsm {
public:
    // Takes the procedures and initialises each (OnInit), in the order given. Throws
    // std::invalid_argument for a null procedure or two of the same class.
    explicit ProcedureFsm(std::vector<std::unique_ptr<ProcedureBase>> procedures);
    ProcedureFsm(const ProcedureFsm&) = delete;
    ProcedureFsm& operator=(const ProcedureFsm&) = delete;
    // Shuts down if that has not happened yet.
    ~ProcedureFsm();

    // Enters the first procedure. Throws std::logic_error when already started or shut down, and
    // std::invalid_argument when the class is not held.
    void Start(const std::type_info& entrance);

    // Leaves the current procedure and enters the one of class T. Throws std::logic_error when not
    // running, std::invalid_argument when T is not held.
    template <class T>
    void ChangeProcedure() {
        ChangeProcedure(typeid(T));
    }
    void ChangeProcedure(const std::type_info& type);

    bool HasProcedure(const std::type_info& type) const;
    template <class T>
    T* GetProcedure() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    // Null before Start and after Shutdown.
    ProcedureBase* CurrentProcedure() const { return current; }
    bool IsRunning() const { return current != nullptr; }

    // Forwards the frame to the current procedure.
    void Update(float elapseSeconds, float realElapseSeconds);

    // The current procedure leaves (isShutdown true), then every procedure is destroyed (OnDestroy)
    // in the order given. Later calls do nothing; the machine cannot be started again.
    void Shutdown();

private:
    ProcedureBase* Find(const std::type_info& type) const;
    ProcedureBase& Require(const std::type_info& type) const;

    std::vector<std::unique_ptr<ProcedureBase>> procedures;
    std::unordered_map<std::type_index, ProcedureBase*> byType;
    ProcedureBase* current = nullptr;
    bool shutDown = false;
};

}  // namespace rt
