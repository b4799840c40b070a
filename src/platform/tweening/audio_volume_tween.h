#pragma once

#include "platform/tweening/tween.h"

namespace rt {

class AudioSource;

// Fades a source's volume from where it is when the tween starts to `end` (0 … 1) over `duration`
// seconds, on game time unless SetUpdate(true). Keyed by the source (TweenManager::Kill(source) stops
// its fades) and killed with it.
Tween TweenVolume(AudioSource* source, float end, float duration);

}  // namespace rt
