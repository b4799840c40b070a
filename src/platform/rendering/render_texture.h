#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/math.h"

namespace rt {

class RenderBackend;

enum class RenderTextureFormat { Default, DefaultHDR };

// An off-screen colour target with an optional depth buffer, owned by whoever made it (a plain
// object: destroy it by deleting it; the destructor releases the device copy). Sizes in pixels.
// Create() makes the device copy through the installed pipeline's backend (the null backend, or no
// pipeline at all, makes none but reports it created); Release() frees it and keeps the description.
class RenderTexture {
public:
    // depthBits is 0, 16, 24 or 32; width and height must be positive (std::invalid_argument).
    RenderTexture(int width, int height, int depthBits,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // The backend's handle of the device copy (0 when none); only backends read or write it.
    std::uintptr_t backendHandle = 0;

    // Textures alive right now (created or not), for tests and leak checks.
    static int LiveCount();

private:
    friend class RenderPipeline;
    // The pipeline's backend is going away: forget device copies it made (handle back to 0; the
    // texture stays created, and a later backend makes its copy when it first meets it).
    static void ForgetDeviceCopies(const RenderBackend& backend);

    int width_;
    int height_;
    int depthBits_;
    RenderTextureFormat format_;
    std::string name_;
    bool created_ = false;
    RenderBackend* madeBy_ = nullptr;  // the backend holding the device copy, if any
};

}  // namespace rt
