#pragma once

#include "raster.h"

namespace ui_sprites {

// The UI's colours, one set for every screen so buttons, bars and panels match.
namespace palette {
inline const Rgba kGreen = ParseHex("#5CC92E");      // "next", riding segment
inline const Rgba kOrange = ParseHex("#FF9524");     // "retry"
inline const Rgba kBlue = ParseHex("#3C9EF5");       // generic button, level circle
inline const Rgba kYellow = ParseHex("#FFCC2A");     // delivered segment
inline const Rgba kGrey = ParseHex("#C2CBD8");       // pending segment
inline const Rgba kNight = ParseHex("#0E2136");      // translucent pills and the bar's track
inline const Rgba kPanel = ParseHex("#F2F5FA");      // a panel at its foot, white at its top
inline const Rgba kPanelEdge = ParseHex("#D3DCE8");  // a panel's lip
inline const Rgba kInk = ParseHex("#1E2C3C");        // outlines of icons
inline const Rgba kGold = ParseHex("#FFC02A");
inline const Rgba kGoldDeep = ParseHex("#D9790E");
}  // namespace palette

}  // namespace ui_sprites
