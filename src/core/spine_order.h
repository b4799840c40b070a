#pragma once

namespace Game {

// Execution orders of the three spine components of the launch scene. They run before every other
// component in each phase, in the order root, registry, runner, so game systems and the running
// procedure see the root's handles and a registry already walked this frame.
namespace SpineOrder {
inline constexpr int kFramework = -3000;
inline constexpr int kSystemEntry = -2000;
inline constexpr int kGameProcedure = -1000;
}  // namespace SpineOrder

}  // namespace Game
