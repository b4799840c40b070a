#include "app/level_play/level_ui_boot.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "camera/ui_camera.h"
#include "core/framework.h"
#include "core/game_logic_exception.h"
#include "core/system_base.h"
#include "data/asset_path_utility.h"
#include "platform/framework/asset_store.h"
#include "platform/framework/assets/sprite_asset.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_files.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_depth.h"
#include "ui/ui_system.h"

namespace Game::App {

void InstallSpriteLoader(const std::filesystem::path& assetRoot) {
    auto store = std::make_shared<rt::AssetStore>(assetRoot);
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<rt::Sprite>, std::less<>>>();
    rt::Image::SetSpriteLoader([store, cache](std::string_view path) -> std::shared_ptr<rt::Sprite> {
        if (auto it = cache->find(path); it != cache->end()) return it->second;
        const std::string assetPath =
            path.starts_with("Assets/") ? std::string(path) : AssetPathUtility::GetSpritePath(std::string(path));
        std::unique_ptr<rt::Asset> asset = rt::SpriteAsset::Type().Decode(store->ReadAll(assetPath), assetPath, *store);
        auto sprite = std::make_shared<rt::Sprite>(static_cast<rt::SpriteAsset&>(*asset).sprite());
        cache->emplace(std::string(path), sprite);
        return sprite;
    });
}

void BootLevelUi() {
    UICamera* uiCamera = UICamera::Current();
    if (uiCamera == nullptr) throw GameLogicException("the level's forms need a UICamera in the launch scene");
    if (const rt::ResourceManager* resources = Framework::ResourceComponent())
        InstallSpriteLoader(resources->AssetRoot());
    rt::Text::SetDefaultFont(rt::FontFilePath(rt::FontFace::Display).string(),
                             rt::FontCollectionIndex(rt::FontFace::Display));
    if (rt::EventSystem::Current() == nullptr) uiCamera->gameObject()->AddComponent<rt::EventSystem>();
    rt::UIManager* ui = Framework::UiComponent();
    for (int depth = 1; depth <= UiDepth::MaxDepthValue(); ++depth) ui->AddUIGroup(std::to_string(depth), depth);
    if (UISystem::Get() == nullptr) SystemBase::Create<UISystem>();
}

}  // namespace Game::App
