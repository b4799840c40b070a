#include "camera/fire_ray_camera_to_bus.h"

#include <gtest/gtest.h>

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
    // A 0.1 m static box whose centre is at `position`.
    rt::GameObject* Block(const std::string& tag, const rt::Vector3& position) {
        rt::GameObject* object = Spawn(tag + "Block");
        object->SetTag(tag);
        object->SetLayer(rt::Layers::Building);
        object->transform()->SetPosition(position);
        object->AddComponent<rt::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        return object;
    }
};

// With the default half extents (1, 10, 1) around the camera.
TEST_F(FireRayCameraToBusTest, HidesBuildingsInsideTheBoxAndNothingElse) {
    rig->CachedTransform()->SetPosition({30, 0, -5});
    const rt::Vector3 eye{30, 0, -5};
    struct Case {
        const char* tag;
        rt::Vector3 offset;
        bool hidden;
    };
    const Case cases[] = {
        {"Building", {0.98f, 0, 0}, true},
        {"Building", {0, -9.98f, 0}, true},
        {"Building", {0.5f, 9.9f, -0.98f}, true},
        {"Building", {1.2f, 0, 0}, false},  // nearest face 1.15 m away
        {"Building", {0, 10.2f, 0}, false},
        {"Building", {0, 0, -1.2f}, false},
        {"Untagged", {0, 0, 0}, false},
        {"Car", {0.5f, 0, 0.5f}, false},
    };
    std::vector<rt::GameObject*> blocks;
    for (const Case& c : cases) blocks.push_back(Block(c.tag, eye + c.offset));

    rig->AddComponent(std::make_shared<Game::FireRayCameraToBus>());
    rig->OnUpdate(0.02f, 0.02f);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->activeSelf(), !cases[i].hidden)
            << cases[i].tag << " at " << cases[i].offset.x << ", " << cases[i].offset.y << ", "
            << cases[i].offset.z;
    }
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
