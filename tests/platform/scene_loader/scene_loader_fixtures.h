/*
 * Gives scene tests two components with visitable fields, and helpers that register them by name
 * and read scene text from disk. VisitFields hands each loadable field to the visitor under its
 * key, so a key there must match the one used in scene JSON. FixtureBody copies values in Awake,
 * which lets a test tell whether its own fields and the referenced wheel were filled in before
 * waking.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_loader/component_type_registry.h"
#include "platform/scene_loader/object_ref.h"

namespace test {

// A wheel with plain fields only.
class FixtureWheel : public rt::Component {
public:
    float radius = 0;  // m
    rt::Vector3 offset{0, 0, 0};

    template <class V>
    void VisitFields(V& v) {
        v.Field("radius", radius);
        v.Field("offset", offset);
    }
};

// A body holding every kind of reference, recording what it saw when it woke.
class FixtureBody : public rt::Component {
public:
    double mass = 0;  // kg
    std::string label;
    rt::ObjectRef<rt::GameObject> wheelObject;
    rt::ObjectRef<rt::Transform> wheelTransform;
    rt::ObjectRef<FixtureWheel> wheel;
    std::vector<rt::ObjectRef<FixtureWheel>> wheels;
    rt::ObjectRef<rt::GameObject> self;

    // Kept out of VisitFields, so a scene can't set it; -1 means Awake has not run.
    double massAtAwake = -1;
    float wheelRadiusAtAwake = -1;

    template <class V>
    void VisitFields(V& v) {
        v.Field("mass", mass);
        v.Field("label", label);
        v.Field("wheelObject", wheelObject);
        v.Field("wheelTransform", wheelTransform);
        v.Field("wheel", wheel);
        v.Field("wheels", wheels);
        v.Field("self", self);
    }

protected:
    void Awake() override {
        massAtAwake = mass;
        // An unset wheel also leaves -1, the same value as before waking.
        wheelRadiusAtAwake = wheel ? wheel->radius : -1;
    }
};

inline void RegisterTestComponentTypes() {
    rt::ComponentTypeRegistry::Register<FixtureWheel>("FixtureWheel");
    rt::ComponentTypeRegistry::Register<FixtureBody>("FixtureBody");
}

// A file of tests/fixtures/scenes/.
inline std::string ReadSceneFixture(const std::string& name) {
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream file(std::string(BUSGAME_SCENE_FIXTURE_ROOT) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace test
