#pragma once

#include <string>
#include <string_view>

namespace Game {

// How asset names become asset paths. A name ("Bus/Bus01") first becomes a game-relative path
// ("Entity/Bus/Bus01.prefab": kind folder, name, extension), which is then rooted either at the
// common game folder or at a variant's folder. Variant asset lists hold game-relative paths, so
// the kind folders and extensions here are the ones designers write there.
class AssetPathScheme {
public:
    static constexpr std::string_view kGameFolder = "Assets/Game/";
    static constexpr std::string_view kVariantsFolder = "Assets/Game/Variants/";
    static constexpr std::string_view kVariantSettingPath = "Assets/Game/Variants/GameVariantSetting.asset";
    static constexpr std::string_view kSceneExtension = ".scene";
    // Entities and UI forms are both object templates.
    static constexpr std::string_view kTemplateExtension = ".prefab";
    static constexpr std::string_view kSpriteExtension = ".png";

    // Game-relative paths of each kind.
    static std::string ScenePath(std::string_view name);
    static std::string EntityPath(std::string_view name);
    static std::string UIFormPath(std::string_view name);
    static std::string SpritePath(std::string_view name);

    // "Assets/Game/" + the game-relative path.
    static std::string InGameFolder(std::string_view relativePathFromGameFolder);
    // "Assets/Game/Variants/" + folder + "/" + the game-relative path. The folder comes from data and
    // is not checked here: the asset store refuses any path that would leave it ("..", empty parts).
    static std::string InVariantFolder(std::string_view folder, std::string_view relativePathFromGameFolder);
    // Where a variant's asset list lives.
    static std::string VariantAssetDataPath(std::string_view folder);
};

}  // namespace Game
