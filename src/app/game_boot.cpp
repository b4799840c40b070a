/*
 * Fixes global settings and hooks the UI up to the launch scene; BuildLaunchScene calls it last,
 * when the UI camera already exists.
 */
#include "app/game_boot.h"

#include "app/app_setup.h"
#include "camera/ui_camera.h"
#include "core/game_logic_exception.h"
#include "platform/audio/sdl/audio_device.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_queries.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_files.h"
#include "platform/ui/text.h"
#include "procedure/game_start_utility.h"
#include "ui/ui_sprite_loader.h"
#include "vehicle/wheel_suspension_setting.h"

namespace Game::App {

void ApplyGameLayerCollisions() {
    using namespace rt::Layers;
    // The last argument says whether to ignore the pair. Bus with Car comes up twice, once from
    // each side, and is kept both times, while Bus with Bus and Car with Car are ignored.
    for (int layer = 0; layer < rt::kLayerCount; ++layer) {
        rt::Physics::IgnoreLayerCollision(Bus, layer, layer != Car);
        rt::Physics::IgnoreLayerCollision(Car, layer, layer != Bus);
    }
}

void BootGame(const std::filesystem::path& assetRoot) {
    RegisterAllComponentTypes();
    WheelSuspensionSetting::RegisterSettingType();
    ApplyGameLayerCollisions();
    UICamera* uiCamera = UICamera::Current();
    // Checked before the sprite loader and the event system are set up, since the latter is added
    // to this camera's object.
    if (uiCamera == nullptr) throw GameLogicException("the game's forms need a UICamera in the launch scene");
    // Set afresh every run, so a run after a reset finds them.
    InstallUiSpriteLoader(assetRoot);
    GameStartUtility::SetAudioOutputOpener(&rt::OpenAudioOutput);
    rt::Text::SetDefaultFont(rt::FontFilePath(rt::FontFace::Display).string(),
                             rt::FontCollectionIndex(rt::FontFace::Display));
    // Added only when there is none, so a repeated call does not create a second one.
    if (rt::EventSystem::Current() == nullptr) uiCamera->gameObject()->AddComponent<rt::EventSystem>();
}

}  // namespace Game::App
