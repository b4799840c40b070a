#pragma once

// The application framework: managers the game reaches through its application root.
#include "platform/framework/framework_log.h"
#include "platform/framework/base_component.h"
#include "platform/framework/event_handler.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/event_pool.h"
#include "platform/framework/framework_component.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"
#include "platform/framework/procedure_base.h"
#include "platform/framework/procedure_fsm.h"
#include "platform/framework/procedure_manager.h"
#include "platform/framework/resource_manager.h"
#include "platform/framework/assets/setting_asset_registry.h"
#include "platform/framework/assets/text_asset.h"
#include "platform/framework/scene_manager.h"
#include "platform/framework/entity_manager.h"
