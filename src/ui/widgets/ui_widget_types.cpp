/*
 * Binds widget classes to the strings by which the scene loader finds them. Register takes the
 * class as a template argument, so a new widget needs both its header included here and a line in
 * the function below.
 */
#include "ui/widgets/ui_widget_types.h"

#include "platform/scene_loader/component_type_registry.h"
#include "ui/widgets/click_audio_player.h"
#include "ui/widgets/empty_button.h"
#include "ui/widgets/image_with_uv2.h"
#include "ui/widgets/move_in_and_out_panel.h"
#include "ui/widgets/multi_click_invoker.h"
#include "ui/widgets/propagate_event_trigger.h"
#include "ui/widgets/rect_transform_notch_adapter.h"
#include "ui/widgets/scroll_list_enhancement.h"
#include "ui/widgets/scroll_view_drag.h"
#include "ui/widgets/toggle_button.h"
#include "ui/widgets/transform_rotate.h"

namespace Game {

void RegisterUiWidgetTypes() {
    // The names are literals, not derived from the classes. Renaming a C++ class leaves existing
    // files readable as long as its string stays the same; changing a string breaks the files that
    // use it.
    rt::ComponentTypeRegistry::Register<PropagateEventTrigger>("PropagateEventTrigger");
    rt::ComponentTypeRegistry::Register<MultiClickInvoker>("MultiClickInvoker");
    rt::ComponentTypeRegistry::Register<ToggleButton>("ToggleButton");
    rt::ComponentTypeRegistry::Register<EmptyButton>("EmptyButton");
    rt::ComponentTypeRegistry::Register<ClickAudioPlayer>("ClickAudioPlayer");
    rt::ComponentTypeRegistry::Register<MoveInAndOutPanel>("MoveInAndOutPanel");
    rt::ComponentTypeRegistry::Register<TransformRotate>("TransformRotate");
    rt::ComponentTypeRegistry::Register<ImageWithUV2>("ImageWithUV2");
    rt::ComponentTypeRegistry::Register<RectTransformNotchAdapter>("RectTransformNotchAdapter");
    rt::ComponentTypeRegistry::Register<ScrollListEnhancement>("ScrollListEnhancement");
    rt::ComponentTypeRegistry::Register<ScrollViewDrag>("ScrollViewDrag");
}

}  // namespace Game
