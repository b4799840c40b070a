/*
 * Joins three streams in one ImGui panel: SDL events arrive through an event filter, log lines
 * through a ring sink, and engine hooks draw the panel and run its actions. TakeEvent decides
 * whether the game sees an event, feeding ImGui on the way while the panel is shown. Draw records
 * the panel's rectangle, which later events are tested against, and the name of a clicked button,
 * which RunPressedAction picks up in the input phase. The constructor registers sink, filter and
 * hooks only once ImGui is ready, and the destructor withdraws them before ImGui goes.
 */
#include "platform/debug_console/debug_console_overlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/debug_console/debug_console.h"
#include "platform/engine/engine_log.h"
#include "platform/ui/font_files.h"

namespace rt {

namespace {

constexpr float kFontPixels = 16;
constexpr float kMargin = 8;               // window pixels between the panel and the window's edges
constexpr float kPanelHeightShare = 0.5f;  // of the window, when first shown
constexpr float kPanelAlpha = 0.88f;

// SDL drops an event when its filter returns 0 and queues it on 1, hence the inverted answer.
int FilterEvent(void* overlay, SDL_Event* event) {
    return static_cast<DebugConsoleOverlay*>(overlay)->TakeEvent(*event) ? 0 : 1;
}

// SDL_SetEventFilter discards the events already queued (the window's first focus and size events):
// they are taken out first and put back unfiltered, as they came before the filter.
void SetEventFilterKeepingQueue(SDL_EventFilter filter, void* userData) {
    // Gathers what the system still holds, so those events are saved along with the queued ones.
    SDL_PumpEvents();
    // Peeking with a null buffer only counts the events; max turns the error result -1 into an
    // empty vector.
    std::vector<SDL_Event> queued(static_cast<std::size_t>(
        std::max(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT))));
    const int taken = SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_GETEVENT,
                                     SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_SetEventFilter(filter, userData);
    // SDL_ADDEVENT writes straight to the queue, where SDL_PushEvent would run the new filter on
    // each event.
    if (taken > 0) SDL_PeepEvents(queued.data(), taken, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Matches the physical key left of 1 on a US keyboard or whichever key the layout maps to a
// backquote, so either one works.
bool IsBackquote(const SDL_KeyboardEvent& key) {
    return key.keysym.scancode == SDL_SCANCODE_GRAVE || key.keysym.sym == SDLK_BACKQUOTE;
}

// The CJK face holds Latin too, so one font draws the log and the actions' Chinese names. Without it
// ImGui's own font stands in and Chinese shows as '?'.
void LoadFont(ImGuiIO& io) {
    try {
        const std::string path = FontFilePath(FontFace::Cjk).string();
        ImFontConfig config;
        config.FontNo = FontCollectionIndex(FontFace::Cjk);
        io.Fonts->AddFontFromFileTTF(path.c_str(), kFontPixels, &config,
                                     io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    } catch (const std::runtime_error& e) {
        EngineLog().warn("debug console: {0}; Chinese text shows as '?'", e.what());
    }
}

// Text colour of a log line by its level, or absent for the default.
std::optional<ImVec4> LineColour(std::string_view line) {
    // Relies on LogRingSink's pattern "[%n] [%l] %v": in "12:04:05 [engine] [error] text" the
    // logger's closing bracket starts the match. Changing that pattern means changing these
    // markers.
    if (line.find("] [error] ") != std::string_view::npos ||
        line.find("] [critical] ") != std::string_view::npos)
        return ImVec4(1.0f, 0.45f, 0.4f, 1);
    if (line.find("] [warning] ") != std::string_view::npos) return ImVec4(1.0f, 0.85f, 0.35f, 1);
    return std::nullopt;
}

}  // namespace

DebugConsoleOverlay::DebugConsoleOverlay(Engine& engine)
    : engine_(engine), window_(SDL_GL_GetCurrentWindow()), log_(std::make_shared<LogRingSink>(kLogLines)) {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (window_ == nullptr || context == nullptr)
        throw std::runtime_error("the debug console overlay needs a window with a current OpenGL context");

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game's cursor stays the game's
    ImGui::StyleColorsDark();
    LoadFont(io);  // the glyph atlas is built when the panel is first shown
    ImGui_ImplSDL2_InitForOpenGL(window_, context);
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // A constructor that throws gets no destructor call, so what was set up so far is undone
        // here.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        throw std::runtime_error("the debug console overlay found no OpenGL 3 functions");
    }

    // As player.log: debug lines and up, trace too when the console shows them.
    log_->set_level(std::min(ConsoleLogSink()->level(), spdlog::level::debug));
    LogSinks()->add_sink(log_);
    // From here on TakeEvent may be called, and it reads ImGui's state, so the context must
    // already exist.
    SetEventFilterKeepingQueue(FilterEvent, this);
    inputHook_ = engine_.AddHook(FramePhase::Input, "DebugConsoleOverlay.RunPressedAction",
                                 [this] { RunPressedAction(); });
    renderHook_ = engine_.AddHook(FramePhase::Render, "DebugConsoleOverlay.Draw", [this] { Draw(); });
}

// Hooks and filter go first because Draw and TakeEvent use the ImGui context; the two backends
// shut down before the context they are attached to.
DebugConsoleOverlay::~DebugConsoleOverlay() {
    engine_.RemoveHook(inputHook_);
    engine_.RemoveHook(renderHook_);
    SetEventFilterKeepingQueue(nullptr, nullptr);
    LogSinks()->remove_sink(log_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// The right and bottom edges are outside, so the hidden panel, with both corners at (0, 0),
// contains no point, not even (0, 0).
bool DebugConsoleOverlay::Over(float x, float y) const {
    return x >= panelMin_.x && x < panelMax_.x && y >= panelMin_.y && y < panelMax_.y;
}

// ImGui refreshes WantCaptureMouse in NewFrame, so the last drawn rectangle is tested too, for a
// press that comes before ImGui has seen the pointer there.
bool DebugConsoleOverlay::TakesPointerAt(float x, float y) const {
    return shown_ && (ImGui::GetIO().WantCaptureMouse || Over(x, y));
}

bool DebugConsoleOverlay::TakeEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!IsBackquote(event.key)) break;
            // Key repeats are swallowed without toggling, so holding the key down switches the
            // panel once.
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0) shown_ = !shown_;
            return true;
        case SDL_TEXTINPUT:
            // The same key press also produces text; it is taken even when the press has just
            // hidden the panel.
            if (std::string_view(event.text.text) == "`") return true;
            break;
        default:
            break;
    }
    // Fed before the decision below, so ImGui also gets events that then go on to the game.
    if (shown_) ImGui_ImplSDL2_ProcessEvent(&event);

    // A press the overlay took keeps its moves and its release, even once the panel is hidden; a press
    // the game took keeps them too.
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (!TakesPointerAt(static_cast<float>(event.button.x), static_cast<float>(event.button.y)))
                return false;
            // Only the left button is remembered; the release of another button is judged by
            // ImGui's capture state at that moment.
            if (event.button.button == SDL_BUTTON_LEFT) mouseTaken_ = true;
            return true;
        case SDL_MOUSEBUTTONUP:
            // Answers with the remembered press and clears it in one step, wherever the pointer is
            // now.
            if (event.button.button == SDL_BUTTON_LEFT) return std::exchange(mouseTaken_, false);
            return shown_ && ImGui::GetIO().WantCaptureMouse;
        case SDL_MOUSEMOTION:
            // A drag begun in the game stays with it: over the panel with the left button held,
            // mouseTaken_ is false and the button mask is set, so the result is false. With no
            // left button held, position decides.
            return mouseTaken_ ||
                   (!(event.motion.state & SDL_BUTTON_LMASK) &&
                    TakesPointerAt(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        case SDL_MOUSEWHEEL:
            return shown_ && ImGui::GetIO().WantCaptureMouse;
        case SDL_FINGERDOWN: {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            // Touch positions are fractions of the window: x = 0.5 in a window 1280 wide tests
            // 640.
            if (!shown_ || !Over(event.tfinger.x * static_cast<float>(width),
                                 event.tfinger.y * static_cast<float>(height)))
                return false;
            fingersTaken_.push_back(event.tfinger.fingerId);
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Each finger follows its own touch-down by id, so one can drag the panel while
            // another plays the game.
            auto it = std::find(fingersTaken_.begin(), fingersTaken_.end(), event.tfinger.fingerId);
            if (it == fingersTaken_.end()) return false;
            if (event.type == SDL_FINGERUP) fingersTaken_.erase(it);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return shown_ && ImGui::GetIO().WantCaptureKeyboard;
        case SDL_TEXTINPUT:
            return shown_ && ImGui::GetIO().WantTextInput;
        default:
            return false;
    }
}

void DebugConsoleOverlay::RunPressedAction() {
    if (!pressed_) return;
    const std::string name = std::move(*pressed_);
    // Cleared before the call, so an action that throws is not run again next frame.
    pressed_.reset();
    EngineLog().info("debug console: running '{0}'", name);
    DebugConsole::RunAction(name);
}

void DebugConsoleOverlay::Draw() {
    if (!shown_) {
        panelMin_ = panelMax_ = ImVec2(0, 0);
        return;
    }
    // The backends prepare their device objects, display size and input first; ImGui::NewFrame
    // reads them.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const ImGuiIO& io = ImGui::GetIO();
    // These conditions apply at the first showing only; afterwards the tester's own placement
    // holds for the run. A 1280 by 720 window starts with a panel of 1264 by 360.
    ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - 2 * kMargin, io.DisplaySize.y * kPanelHeightShare),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    if (ImGui::Begin("Debug console  ( ` )", nullptr, ImGuiWindowFlags_NoCollapse)) {
        for (const std::string& name : DebugConsole::ActionNames()) {
            if (ImGui::Button(name.c_str())) pressed_ = name;
            ImGui::SameLine();
        }
        // Ends the row that the last SameLine left open; otherwise the separator would share the
        // buttons' line.
        ImGui::NewLine();
        ImGui::Separator();
        ImGui::BeginChild("log", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        // The sink's mutex is held during the whole callback and is not recursive, so logging in
        // here would deadlock.
        log_->WithLines([](const LogRingSink::Lines& lines) {
            // Submits just the rows in view, so the cost of a frame does not grow with the lines
            // kept.
            ImGuiListClipper clipper;
            clipper.Begin(static_cast<int>(lines.size()));
            while (clipper.Step()) {
                for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                    const std::string_view line = lines[static_cast<std::size_t>(i)];
                    const std::optional<ImVec4> colour = LineColour(line);
                    if (colour) ImGui::PushStyleColor(ImGuiCol_Text, *colour);
                    // Drawn by pointer range, which needs no terminating null and leaves any '%'
                    // in a message as it is.
                    ImGui::TextUnformatted(line.data(), line.data() + line.size());
                    if (colour) ImGui::PopStyleColor();
                }
            }
        });
        // Follows the newest line unless the tester has scrolled up.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }
    // Read before End, while the panel is still ImGui's current window.
    panelMin_ = ImGui::GetWindowPos();
    panelMax_ = ImVec2(panelMin_.x + ImGui::GetWindowWidth(), panelMin_.y + ImGui::GetWindowHeight());
    // Needed even when Begin returned false, as ImGui pairs the two regardless.
    ImGui::End();
    ImGui::Render();

    // Over whatever the game drew last, in the window's own framebuffer.
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Puts back the draw framebuffer found above, so code that runs later keeps its target.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
}

}  // namespace rt
