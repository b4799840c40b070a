#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entity/entity_component_base.h"
#include "entity/game_entity_logic.h"

namespace test {

// A component that writes "<name>.<event>" to a shared journal and runs an optional action from its
// per-frame step. Its id is given, so tests can make several distinct ones.
class ComponentProbe : public Game::EntityComponentBase {
public:
    ComponentProbe(std::string name, int id, std::vector<std::string>* journal,
                   int priority = Game::EntityComponentPriority::Common)
        : name(std::move(name)), id(id), priority(priority), journal(journal) {}

    int ID() const override { return id; }
    int Priority() const override { return priority; }
    bool NeedLateUpdate() const override { return needLate; }
    bool NeedFixedUpdate() const override { return needFixed; }
    void OnComponentAttach() override {
        EntityComponentBase::OnComponentAttach();
        journal->push_back(name + ".attach");
    }
    void OnComponentDetach() override {
        EntityComponentBase::OnComponentDetach();
        journal->push_back(name + (OwnerEntity() != nullptr ? ".detach(owned)" : ".detach(orphan)"));
    }
    void OnEntityUpdate(float, float) override {
        journal->push_back(name + ".update");
        if (onUpdate) onUpdate();
    }
    void OnEntityLateUpdate(float, float) override { journal->push_back(name + ".late"); }
    void OnEntityFixedUpdate(float, float) override { journal->push_back(name + ".fixed"); }

    std::string name;
    int id;
    int priority;
    bool needLate = false;
    bool needFixed = false;
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* journal;
};

}  // namespace test
