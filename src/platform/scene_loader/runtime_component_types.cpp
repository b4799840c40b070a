/*
 * Enters the runtime's own component classes in the type registry, each under the name that files
 * use for it. The loader finds a class by that name when it adds components, and the field reader
 * compares against it when a reference names a component after '#'.
 */
#include "platform/scene_loader/runtime_component_types.h"

#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/rendering/animator.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/light.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_system.h"
#include "platform/scene_loader/component_type_registry.h"
#include "platform/splines/spline.h"
#include "platform/splines/spline_mesh.h"
#include "platform/ui_toolkit.h"
#include "platform/virtual_camera/camera_brain.h"
#include "platform/virtual_camera/virtual_camera.h"

namespace rt {

// The order of the calls does not matter, as the registry is keyed by name and by class. A
// repeated call finds each name already held by the same class and returns early. If another class
// held one of the names, the call would throw there, with the lines before it already registered.
void RegisterRuntimeComponentTypes() {
    // The string is part of the file format: renaming it breaks files that say "Rigidbody" as a
    // component type or end a reference in "#Rigidbody". Each class must derive from Component and
    // be default constructible, since fields are checked on a scratch instance.
    ComponentTypeRegistry::Register<Rigidbody>("Rigidbody");
    ComponentTypeRegistry::Register<BoxCollider>("BoxCollider");
    ComponentTypeRegistry::Register<SphereCollider>("SphereCollider");
    ComponentTypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentTypeRegistry::Register<MeshCollider>("MeshCollider");
    ComponentTypeRegistry::Register<Spline>("Spline");
    ComponentTypeRegistry::Register<SplineMesh>("SplineMesh");
    ComponentTypeRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentTypeRegistry::Register<Camera>("Camera");
    ComponentTypeRegistry::Register<Light>("Light");
    ComponentTypeRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentTypeRegistry::Register<Animator>("Animator");
    ComponentTypeRegistry::Register<VirtualCamera>("VirtualCamera");
    ComponentTypeRegistry::Register<CameraBrain>("CameraBrain");
    ComponentTypeRegistry::Register<RectTransform>("RectTransform");
    ComponentTypeRegistry::Register<Canvas>("Canvas");
    ComponentTypeRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentTypeRegistry::Register<Image>("Image");
    ComponentTypeRegistry::Register<Text>("Text");
    ComponentTypeRegistry::Register<Button>("Button");
    ComponentTypeRegistry::Register<EventTrigger>("EventTrigger");
    ComponentTypeRegistry::Register<EventSystem>("EventSystem");
}

}  // namespace rt
