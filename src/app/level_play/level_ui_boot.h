#pragma once

namespace Game::App {

// What the level's forms need, until the game's start-up flow does it: the UI sprite loader over
// the resource manager's store and the display face as the labels' default font (both set afresh, so
// a run after a reset finds them), then the UI camera's event system, the UI groups "1" to "7" with
// those depths and the UI system, each left alone when it exists already. Needs the framework root
// to have started; throws GameLogicException without a UICamera.
void BootLevelUi();

}  // namespace Game::App
