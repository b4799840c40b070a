#pragma once

#include <string>

namespace Game {

// Turns the short names the game uses into full asset paths for the resource, scene, entity and
// UI-form managers. Each operation asks the game variant system, so an asset the active variant
// overrides is taken from the variant's folder. Before the variant system is registered (and in
// tests without one) every path is rooted at "Assets/Game/". Keeps no state.
class AssetPathUtility {
public:
    // "Level_1_2" → "Assets/Game/Scene/Level_1_2.scene"
    static std::string GetSceneAssetPath(const std::string& relativePath);
    // "Bus/Bus01" → "Assets/Game/Entity/Bus/Bus01.prefab"
    static std::string GetEntityAssetPath(const std::string& relativePath);
    // "HomeForm" → "Assets/Game/UI/Form/HomeForm.prefab"
    static std::string GetUIFormAssetPath(const std::string& relativePath);
    // "Coin" → "Assets/Game/UI/Sprites/Coin.png"
    static std::string GetSpritePath(const std::string& relativePath);
    // The caller gives kind folder and extension: "Setting/GameSetting.asset".
    static std::string GetCommonAssetPath(const std::string& relativePath);
};

}  // namespace Game
