#pragma once

namespace rt {

// Makes the runtime's physics and spline components nameable in scene and prefab files: "Rigidbody",
// "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Spline" and "SplineMesh".
// Call before the first file is loaded; calling again does nothing. Main thread only.
void RegisterRuntimeComponentTypes();

}  // namespace rt
