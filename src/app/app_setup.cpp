/*
 * Carries the parsed options over to the platform layer and the engine: process-wide facts, the
 * asset folder, the engine's configuration and the component types. The functions do not call each
 * other, and the one failure reported here is a missing asset store, thrown as std::runtime_error.
 */
#include "app/app_setup.h"

#include <fmt/format.h>

#include <stdexcept>

#include "bus/bus_component_types.h"
#include "camera/camera_component_types.h"
#include "level/level_component_types.h"
#include "npc/npc_component_types.h"
#include "platform/analytics/analytics_services.h"
#include "platform/application.h"
#include "platform/framework/asset_store.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "ui/widgets/ui_widget_types.h"
#include "ui/ui_component_types.h"
#include "vehicle/vehicle_component_types.h"

namespace Game::App {

// An option that was not given leaves the platform's own value in place; only the editor flag is
// set either way. Analytics can be switched off here but not on.
void ApplyPlatformFacts(const AppOptions& options) {
    if (!options.dataDir.empty()) rt::Application::SetPersistentDataPath(options.dataDir);
    if (options.deviceId) rt::Application::SetDeviceUniqueIdentifier(*options.deviceId);
    rt::Application::SetEditor(options.editorMode);
    if (options.noAnalytics) rt::AnalyticsServices::SetEnabled(false);
}

std::filesystem::path AssetRoot(const AppOptions& options) {
    std::filesystem::path root = options.assetsDir.empty() ? rt::AssetStore::FindDefaultRoot()
                                                           : std::filesystem::path(options.assetsDir);
    // The empty root is tested first because an empty path joined with "Game" is the relative path
    // "Game", which could match a folder in the working directory.
    if (root.empty() || !std::filesystem::is_directory(root / "Game")) {
        throw std::runtime_error(
            fmt::format("no asset store found (looked for {0}); pass --assets DIR",
                        root.empty() ? "assets/ beside the program" : (root / "Game").string()));
    }
    return root;
}

// The size comes from the parameters, not from options.width and options.height, so the caller
// decides which size applies.
rt::EngineConfig MakeEngineConfig(const AppOptions& options, int screenWidth, int screenHeight) {
    rt::EngineConfig config;
    config.seed = options.seed;
    config.screenWidth = screenWidth;
    config.screenHeight = screenHeight;
    return config;
}

// Runtime types go first, then the game's own; a new family of components needs its call added
// here.
void RegisterAllComponentTypes() {
    rt::RegisterRuntimeComponentTypes();
    RegisterLevelComponentTypes();
    RegisterVehicleComponentTypes();
    RegisterBusComponentTypes();
    RegisterNpcComponentTypes();
    RegisterCameraComponentTypes();
    RegisterUiWidgetTypes();
    RegisterFormComponentTypes();
}

}  // namespace Game::App
