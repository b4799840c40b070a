#pragma once

#include <optional>
#include <string>

#include "core/game_system.h"
#include "data/variants/game_variant_logic.h"
#include "data/variants/game_variant_setting.h"
#include "platform/tasks/task.h"

namespace Game {

class VariantAssetData;

// The game variant this run plays, and the path lookup every asset name goes through
// (AssetPathUtility): an asset the variant lists is taken from the variant's folder, every other one
// from the common game folder. Created once at start-up, after the save record exists and before any
// setting, table, scene, entity or form path is resolved; the variant never changes during a run.
class GameVariantSystem : public GameSystem<GameVariantSystem> {
public:
    // `currentVariantConfig` is the variant drawn for this player, absent for the default game.
    GameVariantSystem(CreateKey key, std::optional<GameVariantSetting::VariantConfig> currentVariantConfig);

    // Makes "GameVariantSetting" and "VariantAssetData" loadable as setting assets. Idempotent; the
    // loads below call it themselves.
    static void RegisterVariantSettingTypes();

    // The start-up step: loads the variant setting, draws or restores the player's variant (writing the
    // outcome to the save record), creates the system and awaits the variant's asset list. Needs
    // GameDataSystem. Fails when the setting or the asset list cannot be loaded.
    static rt::Task<void> SelectAndCreateAsync();

    // The active variant's logic; Default without a system or without an active variant.
    static GameVariantLogic CurrentLogic();

    // Loads and indexes the active variant's asset list; completes at once for the default game. Fails
    // with "无法载入" + the list's path when it cannot be loaded. Until it completes nothing is
    // overridden.
    rt::Task<void> LoadVariantAssetDataAsync();

    // Whether the paths below answer as they will for the rest of the run: no variant, or its asset
    // list has arrived.
    bool Settled() const { return !currentVariantConfig || currentVariantAssetData != nullptr; }

    // The full asset path of a game-relative path: in the variant's folder when the active variant
    // lists it, else in "Assets/Game/".
    std::string FindVariantPath(const std::string& relativePathFromGameFolder) const;

    // Per kind: the game-relative path of the name (kind folder and extension), then FindVariantPath.
    std::string GetVariantSceneAssetPath(const std::string& relativePath) const;
    std::string GetVariantEntityAssetPath(const std::string& relativePath) const;
    std::string GetVariantUIFormAssetPath(const std::string& relativePath) const;
    std::string GetVariantUISpriteAssetPath(const std::string& relativePath) const;
    std::string GetVariantCommonAssetPath(const std::string& relativePath) const;

private:
    std::optional<GameVariantSetting::VariantConfig> currentVariantConfig;
    // Owned by the resource manager; held for the whole run.
    VariantAssetData* currentVariantAssetData = nullptr;
};

}  // namespace Game
