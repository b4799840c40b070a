#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "level/level_component_types.h"
#include "level/scene_element.h"
#include "platform/scene_loader/component_type_registry.h"

namespace test {

// A scene element that writes each hook it receives, with its label, into one shared log.
class CountingElement : public Game::SceneElement {
public:
    std::string label;

    template <class V>
    void VisitFields(V& v) {
        v.Field("label", label);
    }

    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }

    void OnSceneLoadComplete() override { Calls().push_back(label + " OnSceneLoadComplete"); }
    void OnGameStart() override { Calls().push_back(label + " OnGameStart"); }
    void OnGameComplete() override { Calls().push_back(label + " OnGameComplete"); }
    void OnSceneUnLoad() override { Calls().push_back(label + " OnSceneUnLoad"); }
    void OnGameLose() override { Calls().push_back(label + " OnGameLose"); }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        Calls().push_back(
            fmt::format("{0} OnUpdate {1:.4f} {2:.4f}", label, elapseSeconds, realElapseSeconds));
    }
};

// The level's types and the counting element, under the names the fixture scenes use.
inline void RegisterLevelFixtureTypes() {
    Game::RegisterLevelComponentTypes();
    rt::ComponentTypeRegistry::Register<CountingElement>("CountingElement");
    CountingElement::Calls().clear();
}

}  // namespace test
