#include "bus/bus_collision.h"

#include <cstddef>

#include "bus/player_bus_setting.h"
#include "camera/camera_shake.h"
#include "camera/level_camera_entity.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/framework.h"
#include "level/level_bus_system.h"
#include "level/level_camera_system.h"
#include "npc/car_element.h"
#include "npc/car_entity.h"
#include "npc/car_move.h"
#include "npc/npc_car_setting.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/wheel_controller.h"

namespace Game {

namespace {

// Stops the lane the car came from: no more spawning or retiring, and every car on it stands still.
void FreezeLane(Game::CarElement& lane) {
    lane.IsCollision = true;
    for (std::size_t i = 0; i < lane.AllCar.size(); ++i) {
        if (Game::CarEntity* car = lane.AllCar[i].Get()) car->RemoveAllComponents();
    }
}

// What the player sees of the crash, none of which touches the race: the puff and sparks at the
// contact point and the level camera's jolt.
void PlayCrashFeedback(const PlayerBusEntity& bus, const rt::Vector3& contact, LevelCameraEntity* camera) {
    if (rt::ParticleSystem* effect = bus.CrashEffect()) {
        effect->transform()->SetPosition(contact);
        effect->Play();
    }
    if (camera == nullptr || camera->Camera() == nullptr) return;
    if (auto* shake = camera->Camera()->gameObject()->GetComponent<CameraShake>()) shake->Shake();
}

}  // namespace

void BusCollision::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    PlayerBusEntity& bus = *OwnerEntityType();
    CarEntity = bus.CarEntity();
    const auto* carMove =
        CarEntity != nullptr ? CarEntity->GetComponent<CarMove>(CarMove::UniqueId()) : nullptr;
    // Read before the lane is frozen: freezing drops the car's components, its CarMove among them.
    // A car whose lane is gone has no lane to freeze nor its push to give.
    Game::CarElement* lane = carMove != nullptr ? carMove->CarElement.Get() : nullptr;
    const NPCCarSetting* laneSetting = carMove != nullptr ? carMove->LaneSetting() : nullptr;
    const rt::Vector3 contact = bus.CollisionPos();

    if (lane != nullptr) FreezeLane(*lane);

    if (rt::Rigidbody* carBody = CarEntity != nullptr ? CarEntity->Rigidbody() : nullptr) {
        carBody->SetIsKinematic(false);
        if (bus.PlayerBusSetting() != nullptr)
            carBody->AddForce(contact * bus.PlayerBusSetting()->BusCollisionParameter().CollisionForce());
        const float x = rt::Random::Range(-kCarSpinRange, kCarSpinRange);
        const float y = rt::Random::Range(-kCarSpinRange, kCarSpinRange);
        const float z = rt::Random::Range(-kCarSpinRange, kCarSpinRange);
        carBody->SetAngularVelocity({x, y, z});
    }

    for (WheelController* wheel : bus.AllWheelControllers()) {
        if (wheel != nullptr) wheel->SetEnabled(false);
    }
    for (const auto& collider : bus.WheelColliders()) {
        if (collider) collider->SetEnabled(true);
    }

    rt::Rigidbody* body = bus.Rigidbody();
    body->SetVelocity(rt::Vec3::zero);
    if (laneSetting != nullptr) body->AddForce(contact * laneSetting->CollisionForce());

    if (LevelBusSystem* system = LevelBusSystem::Get()) system->WinOrLose = false;
    LevelCameraSystem* cameras = LevelCameraSystem::Get();
    LevelCameraEntity* camera = cameras != nullptr ? cameras->CurrentCamera() : nullptr;
    if (camera != nullptr) camera->ClearCamera();
    PlayCrashFeedback(bus, contact, camera);
    if (rt::EventManager* events = Framework::EventComponent())
        events->Fire(this, OnPlayerReachFinishLineEventArgs::Create(&bus));
    RemoveSelf();
}

}  // namespace Game
