#pragma once

#include <SDL.h>
#include <imgui.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug_console/log_ring_sink.h"
#include "platform/engine/engine_loop.h"

namespace rt {

// The debug console in a window: a Dear ImGui panel with the recent log and one button per action,
// shown and hidden by the backquote key (`). While shown it takes the mouse presses, moves and wheel
// turns over it and the keys it uses; the game never sees those (they are dropped before the window's
// event pump translates them). It draws in the render phase after every drawing hooked before it was
// made, so made after the render pipeline it lies over the game's UI.
//
// A pressed button's action runs at the next input phase, like any other input, through
// DebugConsole::RunAction; an error it throws is logged. The log view holds the last kLogLines lines of
// every logger from the overlay's making on, from debug level up (as player.log; trace too when the
// console shows it).
//
// Needs the SDL window whose OpenGL context is current when it is made (the game window's); one at a
// time, main thread only. Destroy it before the window and while `engine` lives.
class DebugConsoleOverlay {
public:
    static constexpr std::size_t kLogLines = 500;

    // Throws std::runtime_error when no SDL window's GL context is current or ImGui cannot draw with it.
    explicit DebugConsoleOverlay(Engine& engine);
    ~DebugConsoleOverlay();
    DebugConsoleOverlay(const DebugConsoleOverlay&) = delete;
    DebugConsoleOverlay& operator=(const DebugConsoleOverlay&) = delete;

    bool shown() const { return shown_; }
    // What the backquote key toggles.
    void SetShown(bool shown) { shown_ = shown; }

    LogRingSink& log() { return *log_; }

    // Whether the overlay takes `event`, which the game must then not see. The SDL event filter asks it
    // for every event as it is queued.
    bool TakeEvent(const SDL_Event& event);

private:
    void Draw();
    void RunPressedAction();
    // Window coordinates: inside the panel as last drawn.
    bool Over(float x, float y) const;
    // Shown, and the point is over the panel or ImGui holds the mouse.
    bool TakesPointerAt(float x, float y) const;

    Engine& engine_;
    SDL_Window* window_;
    std::shared_ptr<LogRingSink> log_;
    Engine::HookId inputHook_ = 0;
    Engine::HookId renderHook_ = 0;
    bool shown_ = false;
    ImVec2 panelMin_{0, 0};  // the panel as last drawn (window coordinates); empty while hidden
    ImVec2 panelMax_{0, 0};
    bool mouseTaken_ = false;                 // a left press went to the overlay: so does its release
    std::vector<SDL_FingerID> fingersTaken_;  // likewise for touches
    std::optional<std::string> pressed_;      // the action whose button was pressed, run next frame
};

}  // namespace rt
