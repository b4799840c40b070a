/*
 * Resolves short names in one of two ways, chosen anew on each call: through the variant system
 * when one is registered, else through the fixed path scheme. The fallback first adds the kind's
 * folder and extension, then the common root. Because nothing is cached here, the same name can
 * give a different path once a variant system is registered.
 */
#include "data/asset_path_utility.h"

#include "data/variants/asset_path_scheme.h"
#include "data/variants/game_variant_system.h"

namespace Game {

// Without a registered variant system nothing can be overridden, so paths are rooted at the common
// game folder ("Assets/Game/").

std::string AssetPathUtility::GetSceneAssetPath(const std::string& relativePath) {
    const GameVariantSystem* variants = GameVariantSystem::Get();
    return variants != nullptr ? variants->GetVariantSceneAssetPath(relativePath)
                               : AssetPathScheme::InGameFolder(AssetPathScheme::ScenePath(relativePath));
}

std::string AssetPathUtility::GetEntityAssetPath(const std::string& relativePath) {
    const GameVariantSystem* variants = GameVariantSystem::Get();
    return variants != nullptr ? variants->GetVariantEntityAssetPath(relativePath)
                               : AssetPathScheme::InGameFolder(AssetPathScheme::EntityPath(relativePath));
}

std::string AssetPathUtility::GetUIFormAssetPath(const std::string& relativePath) {
    const GameVariantSystem* variants = GameVariantSystem::Get();
    return variants != nullptr ? variants->GetVariantUIFormAssetPath(relativePath)
                               : AssetPathScheme::InGameFolder(AssetPathScheme::UIFormPath(relativePath));
}

// Without a variant system, "Coin" first becomes "UI/Sprites/Coin.png" and then
// "Assets/Game/UI/Sprites/Coin.png".
std::string AssetPathUtility::GetSpritePath(const std::string& relativePath) {
    const GameVariantSystem* variants = GameVariantSystem::Get();
    return variants != nullptr ? variants->GetVariantUISpriteAssetPath(relativePath)
                               : AssetPathScheme::InGameFolder(AssetPathScheme::SpritePath(relativePath));
}

// The fallback only prepends the root, so a name passed without its extension stays without one.
std::string AssetPathUtility::GetCommonAssetPath(const std::string& relativePath) {
    const GameVariantSystem* variants = GameVariantSystem::Get();
    return variants != nullptr ? variants->GetVariantCommonAssetPath(relativePath)
                               : AssetPathScheme::InGameFolder(relativePath);
}

}  // namespace Game
