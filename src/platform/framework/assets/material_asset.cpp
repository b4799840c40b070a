/*
 * Decodes a JSON material file into a shared Material wrapped in an asset. The name, shading and
 * colours are read in turn, and the first problem throws, so a half-filled material is never
 * returned. The decoder is reached through the descriptor that Type() returns.
 */
#include "platform/framework/assets/material_asset.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace rt {

namespace {

std::string ShortName(std::string_view assetPath) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    // "Assets/Game/UIGray.mat" becomes "UIGray".
    std::string_view file = assetPath.substr(assetPath.rfind('/') + 1);
    return std::string(file.substr(0, file.rfind('.')));
}

Color ReadColor(const nlohmann::json& j, std::string_view assetPath, const std::string& property) {
    // Integers and fractions both pass, and the values are stored without clamping.
    if (!j.is_array() || j.size() != 4 || !std::all_of(j.begin(), j.end(), [](const auto& c) { return c.is_number(); }))
        throw std::runtime_error(
            fmt::format("material \"{0}\": colour \"{1}\" is not [r, g, b, a]", assetPath, property));
    return Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

std::unique_ptr<Asset> DecodeMaterial(std::string contents, std::string_view assetPath) {
    // With exceptions turned off, bad syntax yields a discarded value, which lets the error below
    // name the asset.
    const nlohmann::json j = nlohmann::json::parse(contents, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw std::runtime_error(fmt::format("material \"{0}\": not a JSON object", assetPath));
    auto material = std::make_shared<Material>(j.value("name", ShortName(assetPath)));
    const std::string shading = j.value("shading", std::string("lit"));
    if (shading != "lit" && shading != "unlit")
        throw std::runtime_error(
            fmt::format("material \"{0}\": shading \"{1}\" is neither lit nor unlit", assetPath, shading));
    material->SetShading(shading == "lit" ? ShadingModel::Lit : ShadingModel::Unlit);
    if (j.contains("colors")) {
        if (!j["colors"].is_object())
            throw std::runtime_error(fmt::format("material \"{0}\": colors is not an object", assetPath));
        for (const auto& [property, value] : j["colors"].items())
            material->SetColor(property, ReadColor(value, assetPath, property));
    }
    return std::make_unique<MaterialAsset>(std::move(material));
}

constexpr AssetType kMaterialAssetType("MaterialAsset", &DecodeMaterial);

}  // namespace

const AssetType& MaterialAsset::Type() {
    return kMaterialAssetType;
}

}  // namespace rt
