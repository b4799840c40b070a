#pragma once

// The engine the game stands on: scene objects, components, the frame and its clocks.
#include "platform/engine/component.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/engine_loop.h"
#include "platform/engine/frame_phase.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_name.h"
