#pragma once

// The UI toolkit: RectTransform layouts inside canvases (laid out in reference units by the
// CanvasScaler, drawn by their render camera after its 3D image), Image and Text graphics, Button,
// EventTrigger and the EventSystem that turns the pointers into UI events.
#include "platform/rendering/sprite.h"
#include "platform/rendering/texture_2d.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_kind.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"
