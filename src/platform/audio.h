#pragma once

// Sound: clips, sources mixed over one output (a device, or the silent null output), and the device
// opener (platform/audio/sdl/audio_device.h, in busrt_audio).
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/tweening/audio_volume_tween.h"
