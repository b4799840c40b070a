#pragma once

#include "platform/engine/math.h"

namespace rt {

struct CameraView;
struct FrameDescription;

// Per-view culling of a gathered frame, run by the pipeline after it has filled the views (and by
// tests that build frames by hand, before handing them to a backend). Reads each draw's world
// bounds; allocates nothing once the views' lists have grown to their sizes.
//
// For each view (base and overlays):
// - visibleDraws: the draws in its culling mask whose bounds touch its frustum.
// - shadow: when the main light casts shadows, the pipeline has them on and the view sees a lit
//   receiver, the main light's shadow map fitted to the view. The map covers a sphere around the slice
//   of the view frustum out to settings.shadowDistance (or the far clip, if nearer); its size depends
//   only on the projection, and it moves in whole texels, so shadow edges hold still as the camera
//   moves. Its casters are the opaque lit draws in the culling mask whose shadows (their boxes swept
//   along the light) can reach both that sphere and the view frustum: those outside the view whose
//   shadows fall into it included, those whose shadows fall elsewhere or that lie wholly past the
//   sphere (away from the light) not. The map's depth range starts at the nearest caster toward the
//   light, however tall.
//   Flat level surfaces (under 1 cm thick) lit from above cast nothing: they could only shade what
//   lies beneath them, yet would fill the map.
void CullViews(FrameDescription& frame);

// Texels per side of the shadow map for a view drawing `pixelSize` pixels: the power of two nearest
// the view's longer side (about a texel per pixel across it), at least 256 and at most
// `maxResolution` (itself clamped to 256 .. 4096). A view of unknown size (0) gets maxResolution.
int ShadowResolutionFor(const Vector2& pixelSize, int maxResolution);

}  // namespace rt
