/*
 * Settles which variant this run plays and turns game-relative paths into full asset paths.
 * SelectAndCreateAsync loads the setting, lets it pick the variant, creates the system and then
 * loads the variant's asset list; the path getters consult that list through FindVariantPath. The
 * variant is fixed at construction, but the list pointer stays null until its load ends, so
 * earlier lookups lead to the common folder.
 */
#include "data/variants/game_variant_system.h"

#include <stdexcept>

#include "core/log.h"
#include "data/resource_utility.h"
#include "data/variants/asset_path_scheme.h"
#include "data/variants/variant_asset_data.h"
#include "platform/framework/assets/setting_asset_registry.h"

namespace Game {

GameVariantSystem::GameVariantSystem(CreateKey key,
                                     std::optional<GameVariantSetting::VariantConfig> currentVariantConfig)
    : GameSystem(key), currentVariantConfig(std::move(currentVariantConfig)) {}

void GameVariantSystem::RegisterVariantSettingTypes() {
    rt::SettingAssetRegistry::Register<GameVariantSetting>("GameVariantSetting");
    rt::SettingAssetRegistry::Register<VariantAssetData>("VariantAssetData");
}

rt::Task<void> GameVariantSystem::SelectAndCreateAsync() {
    RegisterVariantSettingTypes();
    const std::string settingPath(AssetPathScheme::kVariantSettingPath);
    GameVariantSetting* setting =
        co_await ResourceUtility::LoadAssetAsync<GameVariantSetting>(settingPath, false);
    if (setting == nullptr) throw std::runtime_error("无法载入" + settingPath);

    std::optional<GameVariantSetting::VariantConfig> variantConfig;
    // The bool result can be ignored: for the default game the optional stays empty, and the
    // system reads an empty optional as no variant.
    setting->CheckIsUseVariant(variantConfig);
    // The system has to exist before the list is loaded, because the load compares Get() with
    // itself once it resumes.
    GameVariantSystem* system = Create<GameVariantSystem>(std::move(variantConfig));
    co_await system->LoadVariantAssetDataAsync();
}

GameVariantLogic GameVariantSystem::CurrentLogic() {
    const GameVariantSystem* system = Get();
    if (system == nullptr || !system->currentVariantConfig) return GameVariantLogic::Default;
    return system->currentVariantConfig->Logic();
}

rt::Task<void> GameVariantSystem::LoadVariantAssetDataAsync() {
    if (!currentVariantConfig) co_return;
    RegisterVariantSettingTypes();
    const std::string path =
        AssetPathScheme::VariantAssetDataPath(currentVariantConfig->Folder().value_or(""));

    VariantAssetData* data = nullptr;
    try {
        data = co_await ResourceUtility::LoadAssetAsync<VariantAssetData>(path, false);
    } catch (const std::runtime_error& error) {
        // A missing or broken list fails the same way as one of the wrong type, below; the cause is
        // only logged.
        Log::Error(error.what());
    }
    // The registry may have dropped this system while the list loaded (shutdown during start-up).
    if (Get() != this) {
        // The object may already be destroyed here, so only locals are used and no member is
        // touched before leaving.
        ResourceUtility::UnLoadAsset(data);
        co_return;
    }

    currentVariantAssetData = data;
    if (currentVariantAssetData == nullptr) throw std::runtime_error("无法载入" + path);
    // No co_await lies between storing the list and indexing it, so a waiting coroutine cannot see
    // Settled() turn true while ContainAsset still lacks its index.
    currentVariantAssetData->Init();
}

std::string GameVariantSystem::FindVariantPath(const std::string& relativePathFromGameFolder) const {
    // With "Entity/Bus/Bus01.prefab" in the list, that path leads into the variant's folder;
    // "entity/bus/bus01.prefab" does not match and leads to the common one.
    if (currentVariantConfig && currentVariantAssetData != nullptr &&
        currentVariantAssetData->ContainAsset(relativePathFromGameFolder)) {
        return AssetPathScheme::InVariantFolder(currentVariantConfig->Folder().value_or(""),
                                                relativePathFromGameFolder);
    }
    return AssetPathScheme::InGameFolder(relativePathFromGameFolder);
}

// The kind's folder and extension are added before the lookup, because the list holds complete
// game-relative paths and a bare name would miss.
std::string GameVariantSystem::GetVariantSceneAssetPath(const std::string& relativePath) const {
    return FindVariantPath(AssetPathScheme::ScenePath(relativePath));
}

std::string GameVariantSystem::GetVariantEntityAssetPath(const std::string& relativePath) const {
    return FindVariantPath(AssetPathScheme::EntityPath(relativePath));
}

std::string GameVariantSystem::GetVariantUIFormAssetPath(const std::string& relativePath) const {
    return FindVariantPath(AssetPathScheme::UIFormPath(relativePath));
}

std::string GameVariantSystem::GetVariantUISpriteAssetPath(const std::string& relativePath) const {
    return FindVariantPath(AssetPathScheme::SpritePath(relativePath));
}

// Nothing is added here, so the caller passes the complete path, such as
// "Setting/QualitySetting.asset".
std::string GameVariantSystem::GetVariantCommonAssetPath(const std::string& relativePath) const {
    return FindVariantPath(relativePath);
}

}  // namespace Game
