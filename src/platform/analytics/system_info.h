#pragma once

namespace rt {

void ResetAnalyticsForTests();

// Graphics facts the analytics report about the device. The OpenGL 3.3 core renderer has no compute
// shaders, so the answer is false unless the renderer that is running says otherwise.
class SystemInfo {
public:
    SystemInfo() = delete;

    static bool supportsComputeShaders() { return computeShaders; }
    // Set by the renderer once its context exists (and by tests).
    static void SetSupportsComputeShaders(bool supported) { computeShaders = supported; }

private:
    friend void ResetAnalyticsForTests();

    static inline bool computeShaders = false;
};

}  // namespace rt
