/*
 * Builds a float tween whose getter and setter capture the raw source pointer, rejecting null up
 * front and naming the source as the tween's target.
 */
#include "platform/tweening/audio_volume_tween.h"

#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/tweening/tween_factories.h"

namespace rt {

Tween TweenVolume(AudioSource* source, float end, float duration) {
    if (source == nullptr) throw std::invalid_argument("a volume tween needs an audio source");
    return TweenTo<float>([source] { return source->volume(); },
                          [source](const float& v) { source->SetVolume(v); }, end, duration)
        .SetTarget(source);
}

}  // namespace rt
