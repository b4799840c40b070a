#include "camera/fire_ray_camera_to_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera_rig_fixture.h"
#include "platform/physics.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"

namespace {

class FireRayCameraToBusTest : public test::CameraRigWorld {
protected:
    // A static box of full size `size` whose centre is at `position`, drawn by two child renderers
    // (walls and roof) as the level's buildings are.
    rt::GameObject* Block(const std::string& tag, const rt::Vector3& position,
                          const rt::Vector3& size = {0.1f, 0.1f, 0.1f}) {
        rt::GameObject* object = Spawn(tag + "Block");
        object->SetTag(tag);
        object->SetLayer(rt::Layers::Building);
        object->transform()->SetPosition(position);
        object->AddComponent<rt::BoxCollider>()->SetSize(size);
        for (const char* part : {"Walls", "Roof"}) {
            rt::GameObject* child = rt::GameObject::Create(part, object->transform());
            child->AddComponent<rt::MeshRenderer>()->SetSharedMaterial(wallMaterial);
        }
        return object;
    }

    // The base colours the block's renderers draw with now.
    static std::vector<rt::Color> Colors(const rt::GameObject* block) {
        std::vector<rt::MeshRenderer*> renderers;
        block->GetComponentsInChildren(renderers);
        std::vector<rt::Color> colors;
        for (const rt::MeshRenderer* renderer : renderers) {
            for (const auto& material : renderer->sharedMaterials()) colors.push_back(material->GetColor("_BaseColor"));
        }
        return colors;
    }
    static bool AllAre(const rt::GameObject* block, const rt::Color& color) {
        const std::vector<rt::Color> colors = Colors(block);
        return !colors.empty() && std::all_of(colors.begin(), colors.end(), [&](const rt::Color& c) { return c == color; });
    }

    void Update() { rig->OnUpdate(0.02f, 0.02f); }

    // The camera where the brain would carry it, away from the rig's root (which stays at the origin).
    void PlaceCamera(const rt::Vector3& position) { rig->Camera()->transform()->SetPosition(position); }

    static constexpr rt::Color kWall{0.5f, 0.86f, 0.72f, 1};
    const rt::Color kFaded{1, 1, 1, Game::FireRayCameraToBus::kFadedAlpha};
    std::shared_ptr<rt::Material> wallMaterial = [] {
        auto material = std::make_shared<rt::Material>("Wall");
        material->SetColor("_BaseColor", kWall);
        return material;
    }();
};

// With the default half extents (1, 10, 1), around the real camera wherever it is, not the rig's root.
TEST_F(FireRayCameraToBusTest, FadesBuildingsInsideTheBoxAroundTheRealCameraAndNothingElse) {
    const rt::Vector3 eye{30, 0, -5};
    PlaceCamera(eye);
    ASSERT_EQ(rig->CachedTransform()->position(), rt::Vec3::zero);
    struct Case {
        const char* tag;
        rt::Vector3 position;
        bool faded;
    };
    const Case cases[] = {
        {"Building", eye + rt::Vector3{0.98f, 0, 0}, true},
        {"Building", eye + rt::Vector3{0, -9.98f, 0}, true},
        {"Building", eye + rt::Vector3{0.5f, 9.9f, -0.98f}, true},
        {"Building", eye + rt::Vector3{1.2f, 0, 0}, false},  // nearest face 1.15 m away
        {"Building", eye + rt::Vector3{0, 10.2f, 0}, false},
        {"Building", eye + rt::Vector3{0, 0, -1.2f}, false},
        {"Building", rt::Vec3::zero, false},  // at the rig's root
        {"Untagged", eye, false},
        {"Car", eye + rt::Vector3{0.5f, 0, 0.5f}, false},
    };
    std::vector<rt::GameObject*> blocks;
    for (const Case& c : cases) blocks.push_back(Block(c.tag, c.position));

    auto fire = std::make_shared<Game::FireRayCameraToBus>();
    rig->AddComponent(fire);
    Update();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(blocks[i]->activeSelf());  // faded, never switched off
        EXPECT_EQ(fire->IsFaded(blocks[i]), cases[i].faded);
        EXPECT_TRUE(AllAre(blocks[i], cases[i].faded ? kFaded : kWall));
    }
    EXPECT_EQ(wallMaterial->GetColor("_BaseColor"), kWall);  // the shared asset is never touched
}

// The rig's half extents as the level camera asset sets them: the camera 15 m up and 17 m behind the
// bus. A building between them that the camera sits in fades, one beside the road stays, and the
// faded one comes back once the camera has moved on, or when the component is removed.
TEST_F(FireRayCameraToBusTest, ABuildingTheCameraPassesThroughFadesAndComesBack) {
    rig->SetCubeSize({5.5f, 12, 5.5f});
    const rt::Vector3 bus{0, 0, 40};
    PlaceCamera(bus + rt::Vector3{0, 15, -17});
    rt::GameObject* between = Block("Building", bus + rt::Vector3{1, 5, -14}, {6, 10, 6});
    rt::GameObject* beside = Block("Building", bus + rt::Vector3{12, 5, -8}, {6, 10, 6});

    auto fire = std::make_shared<Game::FireRayCameraToBus>();
    rig->AddComponent(fire);
    Update();
    EXPECT_TRUE(AllAre(between, kFaded));
    EXPECT_TRUE(AllAre(beside, kWall));

    Update();  // still in the box: stays faded, nothing doubles up
    EXPECT_TRUE(AllAre(between, kFaded));

    PlaceCamera(bus + rt::Vector3{0, 15, 30});  // the bus has driven on
    Update();
    EXPECT_FALSE(fire->IsFaded(between));
    EXPECT_TRUE(AllAre(between, kWall));
    EXPECT_TRUE(AllAre(beside, kWall));

    PlaceCamera(bus + rt::Vector3{0, 15, -17});
    Update();
    ASSERT_TRUE(AllAre(between, kFaded));
    rig->RemoveComponent(*fire);
    EXPECT_TRUE(AllAre(between, kWall));
}

TEST_F(FireRayCameraToBusTest, RendererAlphaWhitensEveryMaterial) {
    auto fire = std::make_shared<Game::FireRayCameraToBus>();
    fire->RendererAlpha(0.5f);  // no renderer: nothing to change

    auto* renderer = Spawn("Shell")->AddComponent<rt::MeshRenderer>();
    auto first = std::make_shared<rt::Material>("First");
    auto second = std::make_shared<rt::Material>("Second");
    first->SetColor("_BaseColor", {1, 0, 0, 1});
    renderer->SetSharedMaterials({first, second});
    fire->SetRenderer(renderer);
    fire->RendererAlpha(0.25f);
    ASSERT_EQ(renderer->materials().size(), 2u);
    for (const auto& material : renderer->materials()) {
        EXPECT_EQ(material->GetColor("_BaseColor"), (rt::Color{1, 1, 1, 0.25f})) << material->name();
    }
}

}  // namespace
