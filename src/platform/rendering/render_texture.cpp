/*
 * Ties each render texture's device copy to the backend that created it, through madeBy_ and
 * backendHandle. A static list of live textures lets a departing pipeline clear those links, so
 * that a later Release doesn't call a destroyed backend.
 */
#include "platform/rendering/render_texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/rendering/render_pipeline.h"

namespace rt {

namespace {
std::vector<RenderTexture*>& LiveTextures() {
    static std::vector<RenderTexture*> live;
    return live;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : width_(width), height_(height), depthBits_(depthBits), format_(format) {
    // Both checks throw before the texture joins the live list; the destructor doesn't run for a
    // failed construction, so nothing could take it off again.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(
            fmt::format("RenderTexture size {0} x {1} must be positive", width, height));
    if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32)
        throw std::invalid_argument(
            fmt::format("RenderTexture depth {0} must be 0, 16, 24 or 32", depthBits));
    LiveTextures().push_back(this);
}

RenderTexture::~RenderTexture() {
    // Runs while the object is still whole, as the backend is handed the texture itself.
    Release();
    auto& live = LiveTextures();
    live.erase(std::find(live.begin(), live.end(), this));
}

bool RenderTexture::Create() {
    if (created_) return true;
    RenderPipeline* pipeline = RenderPipeline::Get();
    if (pipeline != nullptr) {
        // On failure created_ stays false, so Create() can be tried again.
        if (!pipeline->backend().CreateRenderTexture(*this)) return false;
        madeBy_ = &pipeline->backend();
    }
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    if (!created_) return;
    // A handle without a maker is a copy the installed backend made on first use (after the texture
    // outlived the backend that created it).
    RenderBackend* holder = madeBy_;
    if (holder == nullptr && backendHandle != 0 && RenderPipeline::Get() != nullptr)
        holder = &RenderPipeline::Get()->backend();
    // Called before the handle is cleared, since the backend may read it to find the copy.
    if (holder != nullptr) holder->ReleaseRenderTexture(*this);
    madeBy_ = nullptr;
    backendHandle = 0;
    created_ = false;
}

int RenderTexture::LiveCount() {
    return static_cast<int>(LiveTextures().size());
}

void RenderTexture::ForgetDeviceCopies(const RenderBackend& backend) {
    for (RenderTexture* texture : LiveTextures()) {
        if (texture->madeBy_ != &backend) continue;
        texture->madeBy_ = nullptr;
        texture->backendHandle = 0;
    }
}

}  // namespace rt
