#pragma once

#include <memory>

#include "platform/framework/assets/asset.h"
#include "platform/rendering/material.h"

namespace rt {

// A material file of the asset store (".mat", JSON):
//     {"name": "UIGray", "shading": "unlit", "colors": {"_GrayAmount": [1, 1, 1, 1]}}
// name: what the renderers know it by (default: the file's name); shading: "lit" (default) or
// "unlit"; colors: named colour properties, each [r, g, b, a]. The material is shared: every user of
// the asset draws with the same one, which outlives the asset while held.
class MaterialAsset : public Asset {
public:
    explicit MaterialAsset(std::shared_ptr<Material> material) : material_(std::move(material)) {}

    static const AssetType& Type();

    const std::shared_ptr<Material>& material() const { return material_; }

private:
    std::shared_ptr<Material> material_;
};

}  // namespace rt
