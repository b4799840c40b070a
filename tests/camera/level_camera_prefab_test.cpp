/*
 * Loads the shipped camera rig from disk, builds it in a test scene and checks that the references
 * the rig needs were resolved. The component types are registered first, then the text is parsed
 * into a tree and the tree is instantiated.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "camera/camera_component_types.h"
#include "camera/level_camera_entity.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/particle_system.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "platform/virtual_camera/camera_brain.h"
#include "support/test_world.h"

namespace {

// The shipped rig asset names the rig's fields by the names the code reads.
class LevelCameraPrefabTest : public test::TestWorld {
protected:
    // Registration has to come before the rig is built, because the loader creates the components
    // through the registered types.
    void SetUp() override {
        TestWorld::SetUp();
        rt::RegisterRuntimeComponentTypes();
        Game::RegisterCameraComponentTypes();
    }
};

TEST_F(LevelCameraPrefabTest, TheShippedRigResolvesEveryReference) {
    std::ifstream file(std::string(BUSGAME_LEVEL_CAMERA_PREFAB), std::ios::binary);
    ASSERT_TRUE(file) << BUSGAME_LEVEL_CAMERA_PREFAB;
    std::stringstream text;
    text << file.rdbuf();
    auto tree = rt::ObjectTreeAsset::Parse(text.str(), "Entity/Camera/LevelCamera.prefab");
    rt::GameObject* root = rt::Instantiate(*tree, scene);
    ASSERT_NE(root, nullptr);

    auto* rig = root->GetComponent<Game::LevelCameraEntity>();
    ASSERT_NE(rig, nullptr);
    // Asserts guard the pointers that are dereferenced further on; the other checks let the test
    // go on.
    ASSERT_NE(rig->Camera(), nullptr);
    EXPECT_NE(rig->Camera()->gameObject()->GetComponent<rt::CameraBrain>(), nullptr);
    ASSERT_NE(rig->FollowCamera(), nullptr);
    ASSERT_NE(rig->UpCamera(), nullptr);
    // Two fields wired to the same camera would pass both null checks above.
    EXPECT_NE(rig->FollowCamera(), rig->UpCamera());
    // The overhead camera has to start switched off, so that the follow camera is the live one
    // until the level is cleared.
    EXPECT_FALSE(rig->UpCamera()->gameObject()->activeSelf());
    ASSERT_NE(rig->WinEffect(), nullptr);
    // The effect belongs to a win, so it must not start by itself when the rig is loaded.
    EXPECT_FALSE(rig->WinEffect()->playOnAwake());
    EXPECT_GT(rig->CubeSize().x, 0);
    EXPECT_TRUE(hookErrors.empty());
}

}  // namespace
