/*
 * Sets up the shared UI services that the level's forms use, drawing on the UI camera and the
 * framework's components. The camera is checked before anything is changed, so the throw leaves no
 * half-made setup behind.
 */
#include "app/level_play/level_ui_boot.h"

#include <string>

#include "camera/ui_camera.h"
#include "core/framework.h"
#include "core/game_logic_exception.h"
#include "core/system_base.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_files.h"
#include "platform/ui/text.h"
#include "ui/ui_depth.h"
#include "ui/ui_sprite_loader.h"
#include "ui/ui_system.h"

namespace Game::App {

void BootLevelUi() {
    UICamera* uiCamera = UICamera::Current();
    if (uiCamera == nullptr) throw GameLogicException("the level's forms need a UICamera in the launch scene");
    if (const rt::ResourceManager* resources = Framework::ResourceComponent())
        InstallUiSpriteLoader(resources->AssetRoot());
    rt::Text::SetDefaultFont(rt::FontFilePath(rt::FontFace::Display).string(),
                             rt::FontCollectionIndex(rt::FontFace::Display));
    if (rt::EventSystem::Current() == nullptr) uiCamera->gameObject()->AddComponent<rt::EventSystem>();
    rt::UIManager* ui = Framework::UiComponent();
    // Each group is named after its own depth, "1" for depth 1, and the bound is inclusive, so the
    // greatest depth gets a group too.
    for (int depth = 1; depth <= UiDepth::MaxDepthValue(); ++depth) ui->AddUIGroup(std::to_string(depth), depth);
    if (UISystem::Get() == nullptr) SystemBase::Create<UISystem>();
}

}  // namespace Game::App
