/*
 * Checks the engine's own component types as files use them: fields are read from JSON, applied to
 * a live component, and written back. Build wraps one component in a small prefab and instantiates
 * it, with a child that holds a spline for references. The main test then steps the world,
 * compares the component's written fields with the input, and looks at the effect through getters,
 * ray casts or mesh data. The other tests feed values that must be refused and check the text of
 * the SceneLoadError. Types have to be registered first, which the fixture's SetUp does.
 */
#include "platform/scene_loader/runtime_component_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/framework/assets/object_tree_asset.h"
#include "platform/json/record_io.h"
#include "platform/physics.h"
#include "platform/physics/physics_test_world.h"
#include "platform/scene_loader/component_type_registry.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/scene_load_error.h"
#include "platform/splines/spline.h"
#include "platform/splines/spline_mesh.h"

namespace {

// Tells object references from plain values at compile time, so that FieldWriter can spell them
// differently.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<rt::ObjectRef<T>> : std::true_type {};

// Writes a component's fields back to JSON the way files spell them; a reference becomes the name of
// the object it points at (the test prefab's references are all to the root's direct children).
class FieldWriter {
public:
    // VisitFields calls this with a field's name and value. A reference that points at nothing is
    // written as an empty string.
    template <class T>
    void Field(const char* name, const T& value) {
        // The branch has to be chosen with if constexpr: the one not taken is discarded, and a
        // plain value such as a float has no Get() to compile.
        if constexpr (IsRef<T>::value) {
            out[name] = value ? value.Get()->gameObject()->name() : std::string();
        } else {
            // Goes through text so that the value ends up as the same json type that the expected
            // fields are parsed into.
            out[name] = nlohmann::json::parse(rt::RecordWriter::ToJson(value).dump());
        }
    }
    // Fields declared with a range come here. The range matters for reading, so it is dropped and
    // the value is written like the others.
    template <class T>
    void Field(const char* name, const T& value, rt::FieldRange) {
        Field(name, value);
    }

    // Starts as an empty object, since a default json value would be null.
    nlohmann::json out = nlohmann::json::object();
};

// Instantiated for each component class, this gives functions of one signature that the case table
// can hold. The static_cast is valid only if the component really is a T, which the caller ensures
// by matching the registered type first.
template <class T>
nlohmann::json WrittenFields(rt::Component& component) {
    FieldWriter writer;
    static_cast<T&>(component).VisitFields(writer);
    return writer.out;
}

// First hit of a ray on any layer, or the miss.
rt::RaycastHit Cast(const rt::Vector3& origin, const rt::Vector3& direction) {
    // Raycast's result is not looked at. On a miss the hit has a null collider, which the
    // MeshCollider case relies on.
    rt::RaycastHit hit;
    rt::Physics::Raycast(origin, direction, 100, rt::kAllLayers, hit);
    return hit;
}

class RuntimeComponentTypesTest : public test::PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        rt::RegisterRuntimeComponentTypes();
    }

    // A root at the origin holding one component of `type`, and a child "Road" with an 8 m straight
    // spline along +z for references.
    rt::GameObject* Build(const std::string& type, const nlohmann::json& fields) {
        // In nlohmann's brace syntax a list made up of pairs that begin with a string becomes an
        // object, and other lists become arrays. The extra braces around the component, child and
        // point entries are what make those arrays.
        const nlohmann::json prefab = {
            {"name", "Thing"},
            {"components", {{{"type", type}, {"fields", fields}}}},
            {"children",
             {{{"name", "Road"},
               {"components",
                {{{"type", "Spline"},
                  {"fields",
                   {{"type", 1}, {"points", {{{"position", {0, 0, 0}}}, {{"position", {0, 0, 8}}}}}}}}}}}}}};
        tree = rt::ObjectTreeAsset::Parse(prefab.dump(), "Test/Thing.prefab");
        return rt::Instantiate(*tree, scene);
    }

    // Keeps the parsed tree alive after Build returns, until the next Build replaces it.
    std::unique_ptr<rt::ObjectTreeAsset> tree;
};

// Takes each type through the full circle: JSON in, a live component, the same JSON out, and an
// effect that can be observed.
TEST_F(RuntimeComponentTypesTest, EveryTypeReadsWritesAndAppliesItsFields) {
    struct Case {
        const char* type;
        const char* fields;  // every field, none at its default
        nlohmann::json (*writtenFields)(rt::Component& component);
        std::function<void(rt::GameObject& root)> expectApplied;
    };
    const Case cases[] = {
        {"Rigidbody",
         R"({"mass": 250, "isKinematic": true, "useGravity": false, "drag": 0.5, "angularDrag": 1.5,
             "maxAngularVelocity": 20, "centerOfMass": [0, -0.5, 0]})",
         &WrittenFields<rt::Rigidbody>,
         [](rt::GameObject& root) {
             auto* body = root.GetComponent<rt::Rigidbody>();
             EXPECT_FLOAT_EQ(body->mass(), 250);
             EXPECT_TRUE(body->isKinematic());
             EXPECT_FALSE(body->useGravity());
             EXPECT_FLOAT_EQ(body->drag(), 0.5f);
             EXPECT_FLOAT_EQ(body->angularDrag(), 1.5f);
             EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 20);
             test::ExpectNear(body->centerOfMass(), {0, -0.5f, 0}, 1e-6f);
             test::ExpectNear(body->position(), {0, 0, 0}, 1e-6f);  // kinematic: it never fell
         }},
        {"BoxCollider", R"({"center": [0, 0.5, 0], "size": [2, 1, 4]})", &WrittenFields<rt::BoxCollider>,
         [](rt::GameObject&) {
             // The top face is at the center's 0.5 plus half the height of 1. The second ray runs
             // along z and meets the face at half the depth of 4.
             EXPECT_NEAR(Cast({0, 10, 0}, -rt::Vec3::up).point.y, 1.0f, 1e-3f);
             EXPECT_NEAR(Cast({0, 0.5f, 10}, -rt::Vec3::forward).point.z, 2.0f, 1e-3f);
         }},
        {"SphereCollider", R"({"center": [0, 1, 0], "radius": 0.75})", &WrittenFields<rt::SphereCollider>,
         [](rt::GameObject&) {
             // The center's height of 1 plus the radius of 0.75.
             EXPECT_NEAR(Cast({0, 10, 0}, -rt::Vec3::up).point.y, 1.75f, 1e-3f);
         }},
        {"CapsuleCollider", R"({"center": [0, 0, 0], "radius": 0.25, "height": 3, "direction": 0})",
         &WrittenFields<rt::CapsuleCollider>,
         [](rt::GameObject&) {
             // Direction 0 lays the capsule along x. The height of 3 includes the round ends, so
             // the tip is at 1.5, while the side seen from above is one radius up.
             EXPECT_NEAR(Cast({10, 0, 0}, -rt::Vec3::right).point.x, 1.5f, 1e-3f);
             EXPECT_NEAR(Cast({0, 10, 0}, -rt::Vec3::up).point.y, 0.25f, 1e-3f);
         }},
        {"MeshCollider",
         R"({"center": [0, 0, 0], "vertices": [[-1, 0.5, -1], [1, 0.5, -1], [0, 0.5, 1]],
             "indices": [0, 2, 1]})",
         &WrittenFields<rt::MeshCollider>,
         [](rt::GameObject&) {
             // The triangle lies flat at y = 0.5 and spans x from -1 to 1, so the ray at x = 3
             // passes it by.
             EXPECT_NEAR(Cast({0, 10, 0}, -rt::Vec3::up).point.y, 0.5f, 1e-3f);
             EXPECT_EQ(Cast({3, 10, 0}, -rt::Vec3::up).collider, nullptr);
         }},
        {"Spline",
         R"({"points": [{"position": [0, 0, 0], "up": null, "size": 1},
                        {"position": [0, 0, 8], "up": [1, 0, 0], "size": 2}],
             "type": 1, "closed": true, "sampleRate": 4})",
         &WrittenFields<rt::Spline>,
         [](rt::GameObject& root) {
             auto* spline = root.GetComponent<rt::Spline>();
             EXPECT_EQ(spline->pointCount(), 2);
             EXPECT_NEAR(spline->CalculateLength(), 16.0, 1e-4);  // closed: there and back
             EXPECT_FLOAT_EQ(spline->GetPoint(1).size, 2);
             // A null "up" in the file means that no value is set, which differs from a zero
             // vector.
             EXPECT_FALSE(spline->GetPoint(0).up.has_value());
         }},
        {"SplineMesh",
         R"({"spline": "Road", "width": 2, "thickness": 0.5, "offset": 0.25, "uvTileLength": 4,
             "clipFrom": 0.25, "clipTo": 0.75})",
         &WrittenFields<rt::SplineMesh>,
         [](rt::GameObject& root) {
             auto* mesh = root.GetComponent<rt::SplineMesh>();
             EXPECT_EQ(mesh->spline(),
                       root.transform()->Find("Road")->gameObject()->GetComponent<rt::Spline>());
             const rt::MeshData& data = mesh->mesh();
             // Without this check the loop below would pass on a mesh with no vertices.
             ASSERT_FALSE(data.positions.empty());
             for (const rt::Vector3& p : data.positions) {
                 EXPECT_LE(std::abs(p.x), 1.0f + 1e-4f);  // half the width
                 EXPECT_GE(p.z, 2.0f - 1e-4f);            // clipped to 25 % .. 75 % of 8 m
                 EXPECT_LE(p.z, 6.0f + 1e-4f);
                 EXPECT_GE(p.y, 0.25f - 0.5f - 1e-4f);  // the band hangs below the lifted top
                 EXPECT_LE(p.y, 0.25f + 1e-4f);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const nlohmann::json fields = nlohmann::json::parse(c.fields);
        rt::GameObject* root = Build(c.type, fields);
        ASSERT_NE(root, nullptr);
        // A step runs before the checks, so a body that gravity acted on would show it in its
        // position.
        Step(1);

        const rt::ComponentTypeRegistry::Entry* entry = rt::ComponentTypeRegistry::Find(c.type);
        ASSERT_NE(entry, nullptr);
        rt::Component* component = nullptr;
        // Matches the exact dynamic class against the registered one, so other components on the
        // object are passed over.
        for (const auto& candidate : root->components()) {
            if (typeid(*candidate) == *entry->type) component = candidate.get();
        }
        ASSERT_NE(component, nullptr);

        // Compares whole objects, so a field missing from the output fails as much as a wrong
        // value. Numbers compare by value in nlohmann's json, so 250 equals 250.0.
        EXPECT_EQ(c.writtenFields(*component), fields);

        c.expectApplied(*root);
        // The next case casts rays through the same space, so this one's collider must be gone by
        // then.
        rt::Object::Destroy(root);
        Step(1);
    }
}

// A rejected value must surface as a SceneLoadError, whether a component's own rule refuses it,
// such as the capsule direction, or a check made while the field is read, such as the sample
// rate's range.
TEST_F(RuntimeComponentTypesTest, ValuesTheSettersRejectFailTheFile) {
    struct Case {
        const char* type;
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {"CapsuleCollider", R"({"direction": 3})", "CapsuleCollider direction must be 0, 1 or 2, got 3"},
        {"Spline", R"({"sampleRate": 0})", "field 'sampleRate': expected a whole number from 1 to 100, found 0"},
        // Would overflow the arc-length table's size and ask for gigabytes.
        {"Spline", R"({"sampleRate": 2000000000})",
         "field 'sampleRate': expected a whole number from 1 to 100, found 2000000000"},
        {"Spline", R"({"points": [{"position": [0, 1e300, 0]}]})",
         "field 'points[0].position[1]': expected a finite number of at most 1e18, found 1e+300"},
        {"MeshCollider", R"({"vertices": [[0, 0, 0]], "indices": [0, 0]})",
         "MeshCollider needs three indices per triangle, got 2 indices"},
        {"SplineMesh", R"({"width": -1})", "spline mesh width must be 0 or more metres, got -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        try {
            Build(c.type, nlohmann::json::parse(c.fields));
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const rt::SceneLoadError& e) {
            // Named like every other fault of the file: file, object and component first.
            const std::string expected = std::string("Test/Thing.prefab: object 'Thing' component ") + c.type;
            // rfind with position 0 can match only at the start, so this tests that the message
            // begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The prefab's one Spline is on the child "Road". The reference must fail and not settle for a
// spline found elsewhere in the tree.
TEST_F(RuntimeComponentTypesTest, AReferenceToAnObjectWithoutASplineFails) {
    try {
        Build("SplineMesh", nlohmann::json::parse(R"({"spline": ""})"));
        ADD_FAILURE() << "no error";
    } catch (const rt::SceneLoadError& e) {
        EXPECT_STREQ(
            e.what(),
            "Test/Thing.prefab: object 'Thing' component SplineMesh: field 'spline': '' is not a Spline");
    }
}

}  // namespace
