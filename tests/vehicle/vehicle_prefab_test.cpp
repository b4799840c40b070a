/*
 * Checks that a vehicle described in a prefab file comes out of the loader wired up and able to
 * drive the physics. One test instantiates a box on four wheels, checks the references and paths
 * read from the file, and lets it settle; the other expects a bad body reference to stop the load
 * with an error that says where it is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/framework/assets/object_tree_asset.h"
#include "platform/physics/physics_test_world.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "platform/scene_loader/scene_load_error.h"
#include "platform/scene_loader/scene_loader_fixtures.h"
#include "vehicle/vehicle_component_types.h"
#include "vehicle/wheel_controller.h"

namespace Game {
namespace {

constexpr float kGravity = 9.81f;  // m/s^2, as the physics world uses

class VehiclePrefabTest : public test::PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        // Both sets of component types are registered before a test instantiates a prefab, since
        // the loader has to turn type names in the file into components.
        rt::RegisterRuntimeComponentTypes();
        RegisterVehicleComponentTypes();
    }

    WheelSuspensionSetting setting;  // the defaults; the bus loads its own by path
};

// FourWheelBox.prefab: a 1,000 kg box (2 x 0.5 x 4 m) one metre up, four wheels at its bottom corners.
TEST_F(VehiclePrefabTest, FourWheelBoxSettlesOnItsSprings) {
    GroundSlab();
    auto tree =
        rt::ObjectTreeAsset::Parse(test::ReadSceneFixture("FourWheelBox.prefab"), "Test/FourWheelBox.prefab");
    rt::GameObject* box = rt::Instantiate(*tree, scene);
    ASSERT_NE(box, nullptr);
    auto* body = box->GetComponent<rt::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 1000);

    std::vector<WheelController*> wheels;
    for (const char* name : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}) {
        SCOPED_TRACE(name);
        rt::Transform* root = box->transform()->Find(name);
        ASSERT_NE(root, nullptr);
        auto* wheel = root->gameObject()->GetComponent<WheelController>();
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->ParentRigidbody(), body);
        EXPECT_EQ(wheel->WheelRayTargetLayerMask(), rt::LayerBit(rt::Layers::Ground));
        EXPECT_EQ(wheel->Suspension().SuspensionSettingPath(), "Entity/Bus/BusWheelSuspension.asset");
        // The path read from the file has just been checked; the setting itself is handed over
        // directly, before the first step, so the run needs no asset loading.
        wheel->MutableSuspension().SetSuspensionSetting(&setting);
        wheels.push_back(wheel);
    }

    // Long enough for the bounce to die out, as the checks below hold only at rest.
    StepSeconds(20, FixedStep());

    ASSERT_TRUE(hookErrors.empty()) << hookErrors.front().message;
    float springForce = 0;
    for (const WheelController* wheel : wheels) {
        EXPECT_TRUE(wheel->IsGrounded());
        springForce += wheel->Suspension().springCurrentForce;
    }
    // At rest the four springs together carry the weight, 9810 N or about 2450 N each, here to
    // within 5 percent.
    EXPECT_NEAR(springForce, 1000 * kGravity, 0.05f * 1000 * kGravity);
    EXPECT_LT(std::abs(body->velocity().y), 0.02f);
    EXPECT_LT(glm::length(body->angularVelocity()), 0.02f);
    EXPECT_GT(body->position().y - 0.25f, 0.5f);  // the underside clear of the ground, on the wheels
}

TEST_F(VehiclePrefabTest, AWheelWhoseBodyReferenceNamesNoRigidbodyFailsTheFile) {
    const std::string prefab = R"({"name": "Cart", "children": [{"name": "Wheel", "components": [
        {"type": "WheelController", "fields": {"parentRigidbody": ""}}]}]})";
    auto tree = rt::ObjectTreeAsset::Parse(prefab, "Test/Cart.prefab");
    // Parsing stays outside the try because the text itself is well formed; the reference is
    // resolved, and rejected, while instantiating. The message has to name the file, the object's
    // path, the component and the field, so that the entry can be found in a large prefab.
    try {
        rt::Instantiate(*tree, scene);
        ADD_FAILURE() << "no error";
    } catch (const rt::SceneLoadError& e) {
        EXPECT_STREQ(e.what(),
                     "Test/Cart.prefab: object 'Cart/Wheel' component WheelController: field "
                     "'parentRigidbody': '' is not a Rigidbody");
    }
}

}  // namespace
}  // namespace Game
