/*
 * Chooses an emission colour from the control component's touch state and writes it to the body
 * renderer's material in every frame. A missing renderer or material skips the write, so a bus
 * without a body model still runs.
 */
#include "bus/bus_light.h"

#include "bus/bus_player_control_input.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"

namespace Game {

namespace {

// Black emission adds no light, so the lamp looks off.
constexpr rt::Color kDrivingEmission{0, 0, 0, 1};
constexpr rt::Color kBrakeEmission{1, 0, 0, 1};

}  // namespace

void BusLight::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const auto* control = GetEntityComponent<BusPlayerControlInput>(BusPlayerControlInput::UniqueId());
    if (control == nullptr) return;
    rt::MeshRenderer* renderer = OwnerEntityType()->BusMeshRender();
    rt::Material* material = renderer != nullptr ? renderer->material() : nullptr;
    if (material == nullptr) return;
    material->SetColor("_EmissionColor", control->IsTouching() ? kDrivingEmission : kBrakeEmission);
}

}  // namespace Game
