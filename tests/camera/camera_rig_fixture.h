#pragma once

#include <memory>
#include <string>

#include "bus/player_bus_entity.h"
#include "camera/level_camera_entity.h"
#include "core/core_world.h"
#include "data/save/game_data_system.h"
#include "level/level_bus_system.h"
#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/app_facts/application.h"
#include "platform/rendering/camera.h"
#include "platform/virtual_camera/camera_brain.h"
#include "support/temp_folder.h"

namespace test {

// A level camera rig built in code as its asset lays it out: the rig root with the real camera (and
// its brain) on a child, the follow camera on, the overhead camera off. The launch spine is there
// with the save-data system (its folder in a temp folder) and the level bus system.
class CameraRigWorld : public CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        rt::Application::SetPersistentDataPath(folder.path());
        AddRoot();
        AddRegistry();
        data = Game::SystemBase::Create<Game::GameDataSystem>();
        levelBus = Game::SystemBase::Create<Game::LevelBusSystem>();

        rt::GameObject* root = Spawn("LevelCamera");
        rig = root->AddComponent<Game::LevelCameraEntity>();
        rt::GameObject* real = Spawn("Camera");
        real->transform()->SetParent(root->transform(), false);
        rig->SetCamera(real->AddComponent<rt::Camera>());
        brain = real->AddComponent<rt::CameraBrain>();
        rig->SetFollowCamera(AddVirtualCamera(root, "FollowCamera", true));
        rig->SetUpCamera(AddVirtualCamera(root, "UpCamera", false));
        rig->OnInit(nullptr);
        rig->OnShow(nullptr);
    }
    void TearDown() override {
        CoreWorld::TearDown();
        rt::ResetApplicationForTests();
    }

    static rt::VirtualCamera* AddVirtualCamera(rt::GameObject* root, const std::string& name, bool active) {
        rt::GameObject* object = rt::GameObject::Create(name, root->transform());
        auto* camera = object->AddComponent<rt::VirtualCamera>();
        object->SetActive(active);
        return camera;
    }

    // A bus standing at `position`, initialised as the entity manager would.
    Game::PlayerBusEntity* SpawnBus(const rt::Vector3& position) {
        rt::GameObject* object = Spawn("Bus");
        object->transform()->SetPosition(position);
        auto* bus = object->AddComponent<Game::PlayerBusEntity>();
        bus->OnInit(nullptr);
        return bus;
    }

    void SetStage(int stage) {
        while (data->CurrentStage() != stage) data->IncreaseStage();
    }

    TempFolder folder;
    Game::GameDataSystem* data = nullptr;
    Game::LevelBusSystem* levelBus = nullptr;
    Game::LevelCameraEntity* rig = nullptr;
    rt::CameraBrain* brain = nullptr;
};

}  // namespace test
