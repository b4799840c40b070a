#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component_hooks.h"
#include "platform/engine/component_list.h"
#include "platform/engine/frame_phase.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace rt {

class Component;
class Scene;
class TaskScheduler;
class TweenManager;

struct EngineConfig {
    float fixedDeltaTime = 0.02f;     // seconds of game time per physics step
    int maxFixedStepsPerFrame = 8;    // catch-up bound; time beyond it is dropped and logged
    std::uint32_t seed = 20260101u;   // the random generator's seed
    int screenWidth = 540;            // portrait default until a window says otherwise
    int screenHeight = 960;
};

// An error that left an engine hook: which hook, and what it said.
struct HookError {
    std::string hook;
    std::string message;
};

// Told around each fixed step (the benchmark mode times them); Started runs before the step's
// FixedUpdates, Ended after its contact notifications.
class FixedStepObserver {
public:
    virtual ~FixedStepObserver() = default;
    virtual void FixedStepStarted() = 0;
    virtual void FixedStepEnded() = 0;
};

// The runtime: scenes, the clocks and the frame. One engine exists at a time (Engine::Current()).
class Engine {
public:
    explicit Engine(const EngineConfig& config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine* Current();

    // Runs one frame whose real (unscaled) length is `unscaledDeltaSeconds`.
    void Frame(double unscaledDeltaSeconds);

    // Hooks run at their phase by ascending `order`, those of equal order in the order added.
    // Removal is safe from inside a hook; a hook added during its phase's walk ahead of the hook
    // running waits for the next walk.
    using HookId = std::uint64_t;
    HookId AddHook(FramePhase phase, std::string name, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id);

    // Scenes. The first scene created is the active one until SetActiveScene says otherwise.
    Scene* CreateScene(std::string name);
    // Destroys every object of the scene at the end of the frame, then the scene itself.
    void UnloadScene(Scene* scene);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

    // Application notifications, delivered to every active and enabled component.
    void SetApplicationFocus(bool hasFocus);
    bool hasFocus() const { return hasFocus_; }
    // Orderly exit: focus loss (if focused), then OnApplicationQuit, then every scene is torn down.
    // Runs once; later calls do nothing.
    void Shutdown();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool isShutDown() const { return shutDown_; }

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    const EngineConfig& config() const { return config_; }
    TaskScheduler& tasks() { return *tasks_; }
    TweenManager& tweens() { return *tweens_; }

    // Logs an error that left a hook and tells the observers (tests, the debug console).
    void ReportHookError(std::string_view hook, std::string_view message);
    void AddHookErrorObserver(std::function<void(const HookError&)> observer);

    // At most one; null (the default) costs one test per step.
    void SetFixedStepObserver(FixedStepObserver* observer) { fixedStepObserver_ = observer; }

    // Physics steps dropped by the catch-up bound since start.
    std::int64_t droppedFixedSteps() const { return droppedFixedSteps_; }

private:
    friend class GameObject;
    friend class Object;

    struct Hook {
        HookId id;
        int order;
        std::string name;
        std::function<void()> run;
    };

    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunComponentPhase(ComponentHook hook, void (Component::*call)(), const char* hookName);
    void FixedSteps();
    void ProcessDestroyQueue();
    void DestroyNow(Object* object);
    template <class Call>
    void Broadcast(ComponentHook hook, Call&& call, const char* hookName);
    ComponentList& RunList(ComponentHook hook) { return runLists_[static_cast<int>(hook)]; }

    // Called by GameObject as components become active and enabled or stop being so.
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void QueueDestroy(Object* object);

    EngineConfig config_;
    Clock clock_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;

    // Held by pointer so an insertion during a walk never moves the hook that is running.
    std::vector<std::unique_ptr<Hook>> hooks_[kFramePhaseCount];
    // The index RunHooks is at in each phase's list; SIZE_MAX while that phase is not walked.
    size_t hookWalk_[kFramePhaseCount];
    HookId nextHookId_ = 1;

    // The active and enabled components that override each hook, in run order; indexed by ComponentHook.
    ComponentList runLists_[kComponentHookCount] = {
        ComponentList(ComponentHook::FixedUpdate),      ComponentList(ComponentHook::Update),
        ComponentList(ComponentHook::LateUpdate),       ComponentList(ComponentHook::ApplicationFocus),
        ComponentList(ComponentHook::ApplicationQuit),
    };
    std::vector<Component*> pendingStarts_;
    std::vector<WeakRef<Object>> destroyQueue_;
    std::vector<Scene*> scenesToUnload_;
    std::vector<std::function<void(const HookError&)>> hookErrorObservers_;

    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<TweenManager> tweens_;

    FixedStepObserver* fixedStepObserver_ = nullptr;
    double fixedAccumulator_ = 0;
    std::int64_t droppedFixedSteps_ = 0;
    bool hasFocus_ = true;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

}  // namespace rt
