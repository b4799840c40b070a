/*
 * Builds asset paths purely by joining strings; nothing here looks at the file system. A kind
 * function turns a name into a game-relative path, and InGameFolder or InVariantFolder then puts a
 * root in front of it.
 */
#include "data/variants/asset_path_scheme.h"

#include <fmt/format.h>

namespace Game {

std::string AssetPathScheme::ScenePath(std::string_view name) {
    return fmt::format("Scene/{0}{1}", name, kSceneExtension);
}

std::string AssetPathScheme::EntityPath(std::string_view name) {
    return fmt::format("Entity/{0}{1}", name, kTemplateExtension);
}

std::string AssetPathScheme::UIFormPath(std::string_view name) {
    return fmt::format("UI/Form/{0}{1}", name, kTemplateExtension);
}

std::string AssetPathScheme::SpritePath(std::string_view name) {
    return fmt::format("UI/Sprites/{0}{1}", name, kSpriteExtension);
}

std::string AssetPathScheme::InGameFolder(std::string_view relativePathFromGameFolder) {
    return fmt::format("{0}{1}", kGameFolder, relativePathFromGameFolder);
}

std::string AssetPathScheme::InVariantFolder(std::string_view folder,
                                             std::string_view relativePathFromGameFolder) {
    // kVariantsFolder already ends in a slash, so only the one after the folder is added: "A" with
    // "UI/Sprites/Icon.png" gives "Assets/Game/Variants/A/UI/Sprites/Icon.png".
    return fmt::format("{0}{1}/{2}", kVariantsFolder, folder, relativePathFromGameFolder);
}

std::string AssetPathScheme::VariantAssetDataPath(std::string_view folder) {
    return InVariantFolder(folder, "VariantAssetData.asset");
}

}  // namespace Game
