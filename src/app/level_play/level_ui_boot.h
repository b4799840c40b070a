#pragma once

namespace Game::App {

// What the level's forms need in a run with a UI camera (one that draws), until the game's start-up
// flow does it. Once per process: prefab sprite paths resolved through the asset store ("Coin" →
// "Assets/Game/UI/Sprites/Coin.png", decoded once and shared) and the display face as the labels'
// default font. Then the UI camera's event system, the UI groups "1" to "7" with those depths and the
// UI system. Needs the framework root to have started; each step leaves alone what exists already.
// Returns whether forms can open (false without a UI camera, doing nothing).
bool BootLevelUi();

}  // namespace Game::App
