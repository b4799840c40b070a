#include "platform/scene_loader/runtime_component_types.h"

#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_loader/component_type_registry.h"
#include "platform/splines/spline.h"
#include "platform/splines/spline_mesh.h"

namespace rt {

void RegisterRuntimeComponentTypes() {
    ComponentTypeRegistry::Register<Rigidbody>("Rigidbody");
    ComponentTypeRegistry::Register<BoxCollider>("BoxCollider");
    ComponentTypeRegistry::Register<SphereCollider>("SphereCollider");
    ComponentTypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentTypeRegistry::Register<MeshCollider>("MeshCollider");
    ComponentTypeRegistry::Register<Spline>("Spline");
    ComponentTypeRegistry::Register<SplineMesh>("SplineMesh");
}

}  // namespace rt
