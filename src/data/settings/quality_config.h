#pragma once

#include <cstdint>

namespace Game {

// One quality level of QualitySetting (also reachable as QualitySetting::QualityConfig). A plain record:
// read from the setting asset, never changed at run time.
class QualityConfig {
public:
    QualityConfig() = default;
    // Soft shadows on, as every shipped level has them.
    QualityConfig(std::int32_t targetFrameRate, std::int32_t resolution, bool enableHDR, bool enableShadow)
        : targetFrameRate(targetFrameRate),
          resolution(resolution),
          enableHDR(enableHDR),
          enableShadow(enableShadow) {}

    // Frames per second this level must sustain before the game steps down; the engine's frame cap is
    // left alone.
    std::int32_t TargetFrameRate() const { return targetFrameRate; }
    // Width of the 3D image at this level (pixels).
    std::int32_t Resolution() const { return resolution; }
    bool EnableHDR() const { return enableHDR; }
    bool EnableSoftShadow() const { return enableSoftShadow; }
    // Main-light shadows.
    bool EnableShadow() const { return enableShadow; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("targetFrameRate", targetFrameRate);
        v.Field("resolution", resolution);
        v.Field("enableHDR", enableHDR);
        v.Field("enableSoftShadow", enableSoftShadow);
        v.Field("enableShadow", enableShadow);
    }

private:
    std::int32_t targetFrameRate = 0;
    std::int32_t resolution = 0;
    bool enableHDR = false;
    bool enableSoftShadow = true;
    bool enableShadow = false;
};

}  // namespace Game
