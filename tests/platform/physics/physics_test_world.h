#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/test_world.h"

namespace test {

// Records every contact start its object receives.
class CollisionRecorder : public rt::Component {
public:
    struct Entry {
        rt::Collider* collider;
        rt::Rigidbody* rigidbody;
        rt::GameObject* gameObject;
        rt::Vector3 relativeVelocity;
        std::vector<rt::ContactPoint> contacts;
    };
    std::vector<Entry> entries;
    bool throws = false;

protected:
    void OnCollisionEnter(const rt::Collision& collision) override {
        entries.push_back({collision.collider,
                           collision.rigidbody,
                           collision.gameObject,
                           collision.relativeVelocity,
                           {collision.contacts.begin(), collision.contacts.end()}});
        if (throws) throw std::runtime_error("handler failed");
    }
};

// A TestWorld with helpers to build small physics scenes. Frames are one fixed step (0.02 s) long, so
// StepPhysics(n) runs exactly n physics steps.
class PhysicsTestWorld : public TestWorld {
protected:
    float FixedStep() const { return engine->config().fixedDeltaTime; }
    void StepPhysics(int steps) { Step(steps, FixedStep()); }

    // A static box collider (no body) of full size `size` centred at `center`.
    rt::BoxCollider* StaticBox(const std::string& name, const rt::Vector3& center, const rt::Vector3& size,
                               int layer = rt::Layers::Default) {
        rt::GameObject* object = Spawn(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(center);
        auto* box = object->AddComponent<rt::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // A 40 m square slab whose top face is at y = 0.
    rt::BoxCollider* GroundSlab(int layer = rt::Layers::Ground) {
        return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, layer);
    }
    // A body of mass 1 kg with one box collider.
    rt::Rigidbody* BodyBox(const std::string& name, const rt::Vector3& position,
                           const rt::Vector3& size = {1, 1, 1}, int layer = rt::Layers::Default) {
        rt::GameObject* object = Spawn(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        object->AddComponent<rt::BoxCollider>()->SetSize(size);
        return object->AddComponent<rt::Rigidbody>();
    }
};

inline void ExpectNear(const rt::Vector3& actual, const rt::Vector3& expected, float eps) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, eps)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

}  // namespace test
