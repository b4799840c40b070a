#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace rt {

struct CameraView;
struct FrameDescription;

// The order in which a backend draws one view's visible draws (CameraView::visibleDraws), opaque ones
// in two groups:
// - solid: nearest first by their bounds' centres, so the depth test rejects the fragments they hide
//   before those are shaded;
// - layered: the level's flat surfaces (thinner than kLayeredSurfaceThickness: ground, kerbs, roads,
//   markings), in the view's order, after everything that may cover them. They lie a centimetre or so
//   apart, where far away the depth buffer cannot tell them apart and the later one is meant to win.
// - transparent (blended materials): farthest first, so each blends over what lies behind it.
// Equal distances keep the view's order. The vectors keep their storage: no allocation once warm.
struct ViewDrawOrder {
    static constexpr float kLayeredSurfaceThickness = 0.05f;  // m, the bounds' full height

    // Indexes into FrameDescription::draws.
    std::vector<std::uint32_t> solid;
    std::vector<std::uint32_t> layered;
    std::vector<std::uint32_t> transparent;

    void Build(const FrameDescription& frame, const CameraView& view);

private:
    std::vector<std::pair<float, std::uint32_t>> keyed_;  // (distance², draw), scratch
};

}  // namespace rt
