#pragma once

namespace rt {

// Makes the runtime's components nameable in scene and prefab files: "Rigidbody", "BoxCollider",
// "SphereCollider", "CapsuleCollider", "MeshCollider", "Spline", "SplineMesh", "MeshRenderer", "Camera",
// "Light", "ParticleSystem", "Animator", "VirtualCamera", "CameraBrain" and the UI's "RectTransform", "Canvas",
// "CanvasScaler", "Image", "Text", "Button", "EventTrigger" and "EventSystem".
// Call before the first file is loaded; calling again does nothing. Main thread only.
void RegisterRuntimeComponentTypes();

}  // namespace rt
