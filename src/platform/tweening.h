#pragma once

// Tweens, sequences and timers, advanced once per frame after the late updates.
#include "platform/tweening/audio_volume_tween.h"
#include "platform/tweening/cubic_bezier.h"
#include "platform/tweening/ease.h"
#include "platform/tweening/sequence.h"
#include "platform/tweening/tween.h"
#include "platform/tweening/tween_factories.h"
#include "platform/tweening/tween_manager.h"
