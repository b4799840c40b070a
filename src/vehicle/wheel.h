#pragma once

#include <cstdint>

#include "platform/json/record_io.h"

namespace Game {

// One wheel's geometry and ray setup, edited per wheel in the bus asset. Never changed while playing
// except the layer mask.
class Wheel {
public:
    // Downward force (N, not multiplied by gravity) the wheel hangs on the body while airborne and
    // fully extended.
    float Mass() const { return mass; }
    // Wheel radius (m).
    float Radius() const { return radius; }
    // Size of the ray buffers; a third of it (rounded up) is cast per physics step.
    std::int32_t RaycastCount() const { return raycastCount; }
    // Added to the spring length while grounded (m), so a resting wheel stays just inside the ground.
    float RaycastSkinLength() const { return raycastSkinLength; }
    // Layers the rays can hit, one bit per layer (rt::LayerBit).
    std::int32_t RaycastLayerMask() const { return raycastLayerMask; }
    void SetRaycastLayerMask(std::int32_t mask) { raycastLayerMask = mask; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("mass", mass);
        v.Field("radius", radius);
        v.Field("raycastCount", raycastCount, rt::FieldRange{0, kMaxRaycastCount});
        v.Field("raycastSkinLength", raycastSkinLength);
        v.Field("raycastLayerMask", raycastLayerMask);
    }

    // Rays per wheel a file may ask for; each is cast every physics step.
    static constexpr int kMaxRaycastCount = 256;

private:
    float mass = 50;
    float radius = 0.5f;
    std::int32_t raycastCount = 25;
    float raycastSkinLength = 0.01f;
    std::int32_t raycastLayerMask = 0;
};

}  // namespace Game
