#include "platform/engine/engine_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "platform/engine/engine_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/type_name.h"
#include "platform/tasks/task_scheduler.h"
#include "platform/tweening/tween_manager.h"

namespace rt {

namespace {

Engine* currentEngine = nullptr;

}  // namespace

Engine::Engine(const EngineConfig& config) : config_(config) {
    if (currentEngine != nullptr) throw std::logic_error("Engine: only one engine may exist at a time");
    currentEngine = this;
    clock_.fixedDeltaTime = config.fixedDeltaTime;
    std::fill(std::begin(hookWalk_), std::end(hookWalk_), SIZE_MAX);
    Random::InitState(config.seed);
    Screen::SetSize(config.screenWidth, config.screenHeight);
    tasks_ = std::make_unique<TaskScheduler>();
    tweens_ = std::make_unique<TweenManager>();
}

Engine::~Engine() {
    Shutdown();
    // Suspended routines may hold handles into scenes: end them before anything else goes.
    tasks_.reset();
    tweens_.reset();
    scenes_.clear();
    currentEngine = nullptr;
}

Engine* Engine::Current() { return currentEngine; }

// The frame. Each phase depends on the ones before it:
//  1. clock first, so everything in the frame reads the same times;
//  2. input, so this frame's touches are seen by fixed steps and updates;
//  3. fixed steps (component FixedUpdate, the root's fixed pass, physics, contacts), so updates see
//     bodies already moved by the forces of this frame;
//  4. updates, then the framework managers, whose queued events and load callbacks are what the
//     routines in 5 wait on;
//  5. tasks and routines resume once per frame, after the state they test has been updated;
//  6. late updates (cameras) after everything has moved;
//  7. tweens and timers last among the logic, so their end values stand for rendering;
//  8. render, then deferred destroys, so nothing is freed while a phase might still touch it.
void Engine::Frame(double unscaledDeltaSeconds) {
    if (shutDown_) return;
    clock_.frameCount++;
    clock_.unscaledDeltaTime = static_cast<float>(unscaledDeltaSeconds);
    clock_.deltaTime = static_cast<float>(unscaledDeltaSeconds * clock_.timeScale);
    clock_.unscaledTime += unscaledDeltaSeconds;
    clock_.time += clock_.deltaTime;

    RunHooks(FramePhase::Input);

    RunStarts();
    FixedSteps();

    RunStarts();
    RunComponentPhase(ComponentHook::Update, &Component::Update, "Update");
    RunHooks(FramePhase::AfterUpdate);

    try {
        tasks_->Tick();
    } catch (const std::exception& e) {
        ReportHookError("Tasks", e.what());
    }

    RunComponentPhase(ComponentHook::LateUpdate, &Component::LateUpdate, "LateUpdate");
    RunHooks(FramePhase::AfterLateUpdate);

    try {
        tweens_->Tick(clock_.deltaTime, clock_.unscaledDeltaTime);
    } catch (const std::exception& e) {
        ReportHookError("Tweens", e.what());
    }

    RunHooks(FramePhase::Render);
    ProcessDestroyQueue();
}

void Engine::FixedSteps() {
    const double step = clock_.fixedDeltaTime;
    if (step <= 0) return;
    fixedAccumulator_ += clock_.deltaTime;
    int steps = 0;
    constexpr double kSlack = 1e-7;  // frame deltas like 1/60 must not lose a step to rounding
    while (fixedAccumulator_ + kSlack >= step) {
        if (steps == config_.maxFixedStepsPerFrame) {
            auto dropped = static_cast<std::int64_t>(std::floor((fixedAccumulator_ + kSlack) / step));
            droppedFixedSteps_ += dropped;
            fixedAccumulator_ -= static_cast<double>(dropped) * step;
            EngineLog().warn("frame of {:.3f} s needed more than {} physics steps; dropped {} ({:.3f} s of game time)",
                             clock_.deltaTime, config_.maxFixedStepsPerFrame, dropped,
                             static_cast<double>(dropped) * step);
            break;
        }
        if (fixedStepObserver_ != nullptr) fixedStepObserver_->FixedStepStarted();
        clock_.inFixedStep = true;
        RunComponentPhase(ComponentHook::FixedUpdate, &Component::FixedUpdate, "FixedUpdate");
        RunHooks(FramePhase::AfterFixedUpdate);
        RunHooks(FramePhase::PhysicsStep);
        RunHooks(FramePhase::PhysicsContacts);
        clock_.inFixedStep = false;
        if (fixedStepObserver_ != nullptr) fixedStepObserver_->FixedStepEnded();
        fixedAccumulator_ -= step;
        clock_.fixedTime += step;
        ++steps;
    }
}

void Engine::RunStarts() {
    while (!pendingStarts_.empty()) {
        Component* c = pendingStarts_.front();
        pendingStarts_.erase(pendingStarts_.begin());
        if (!c->registered_ || c->started_) continue;
        c->started_ = true;
        try {
            c->Start();
        } catch (const std::exception& e) {
            ReportHookError(TypeName(typeid(*c)) + ".Start", e.what());
        }
    }
}

void Engine::RunComponentPhase(ComponentHook hook, void (Component::*call)(), const char* hookName) {
    RunList(hook).Walk([&](Component* c) {
        // Disabled during this walk, or enabled since the last Start pass and not started yet.
        if (!c->registered_ || !c->started_) return;
        try {
            (c->*call)();
        } catch (const std::exception& e) {
            ReportHookError(TypeName(typeid(*c)) + "." + hookName, e.what());
        }
    });
}

template <class Call>
void Engine::Broadcast(ComponentHook hook, Call&& call, const char* hookName) {
    RunList(hook).Walk([&](Component* c) {
        if (!c->registered_) return;
        try {
            call(c);
        } catch (const std::exception& e) {
            ReportHookError(TypeName(typeid(*c)) + "." + hookName, e.what());
        }
    });
}

Engine::HookId Engine::AddHook(FramePhase phase, std::string name, std::function<void()> hook, int order) {
    HookId id = nextHookId_++;
    auto& list = hooks_[static_cast<int>(phase)];
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int value, const std::unique_ptr<Hook>& other) { return value < other->order; });
    const auto index = static_cast<size_t>(at - list.begin());
    list.insert(at, std::make_unique<Hook>(Hook{id, order, std::move(name), std::move(hook)}));
    // Keep a walk in progress on the hook it is running.
    size_t& walk = hookWalk_[static_cast<int>(phase)];
    if (walk != SIZE_MAX && index <= walk) ++walk;
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (auto& list : hooks_) {
        for (auto& hook : list) {
            // Cleared in place so a walk in progress keeps its indices; swept by RunHooks.
            if (hook->id == id) hook->run = nullptr;
        }
    }
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    size_t& i = hookWalk_[static_cast<int>(phase)];
    for (i = 0; i < list.size(); ++i) {
        Hook& hook = *list[i];
        if (!hook.run) continue;
        try {
            hook.run();
        } catch (const std::exception& e) {
            ReportHookError(hook.name, e.what());
        }
    }
    i = SIZE_MAX;
    std::erase_if(list, [](const std::unique_ptr<Hook>& hook) { return !hook->run; });
}

void Engine::RegisterComponent(Component* component) {
    for (int i = 0; i < kComponentHookCount; ++i) {
        if ((component->hooks_ & HookBit(static_cast<ComponentHook>(i))) != 0) runLists_[i].Add(component);
    }
    if (!component->started_) pendingStarts_.push_back(component);
}

void Engine::UnregisterComponent(Component* component) {
    for (int i = 0; i < kComponentHookCount; ++i) {
        if ((component->hooks_ & HookBit(static_cast<ComponentHook>(i))) != 0) runLists_[i].Remove(component);
    }
    std::erase(pendingStarts_, component);
}

Scene* Engine::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    Scene* scene = scenes_.back().get();
    if (activeScene_ == nullptr) activeScene_ = scene;
    return scene;
}

void Engine::UnloadScene(Scene* scene) {
    if (scene == nullptr || scene->unloading_) return;
    scene->unloading_ = true;
    scenesToUnload_.push_back(scene);
}

void Engine::QueueDestroy(Object* object) { destroyQueue_.emplace_back(object); }

void Engine::ProcessDestroyQueue() {
    while (!destroyQueue_.empty() || !scenesToUnload_.empty()) {
        std::vector<WeakRef<Object>> batch;
        batch.swap(destroyQueue_);
        for (const WeakRef<Object>& ref : batch) {
            if (Object* object = ref.Get()) DestroyNow(object);
        }
        std::vector<Scene*> scenes;
        scenes.swap(scenesToUnload_);
        for (Scene* scene : scenes) {
            // Copy: each destroy edits the root list.
            std::vector<GameObject*> roots = scene->roots_;
            for (GameObject* root : roots) DestroyNow(root);
            std::erase_if(scenes_, [&](const auto& owned) { return owned.get() == scene; });
            if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
        }
    }
}

namespace {

void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->activeInHierarchy_) go->PropagateActivity(false);
        std::vector<GameObject*> subtree;
        CollectSubtree(go, subtree);
        for (GameObject* member : subtree) {
            for (size_t i = 0; i < member->components_.size(); ++i) {
                Component* c = member->components_[i].get();
                if (!c->awoken_) continue;
                try {
                    c->OnDestroy();
                } catch (const std::exception& e) {
                    ReportHookError(TypeName(typeid(*c)) + ".OnDestroy", e.what());
                }
            }
        }
        Scene* scene = go->scene_;
        go->transform_.DetachFromParent();
        // Children before parents, so no transform outlives the one it points to.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) scene->Release(*it).reset();
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* owner = c->gameObject_;
        owner->DeactivateComponent(c);
        if (c->awoken_) {
            try {
                c->OnDestroy();
            } catch (const std::exception& e) {
                ReportHookError(TypeName(typeid(*c)) + ".OnDestroy", e.what());
            }
        }
        owner->DetachComponent(c).reset();
    }
}

void Engine::SetApplicationFocus(bool hasFocus) {
    if (hasFocus_ == hasFocus) return;
    hasFocus_ = hasFocus;
    Broadcast(ComponentHook::ApplicationFocus, [hasFocus](Component* c) { c->OnApplicationFocus(hasFocus); },
              "OnApplicationFocus");
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // As a phone does when a game is sent away: focus goes first, so whatever saves on focus loss saves.
    SetApplicationFocus(false);
    Broadcast(ComponentHook::ApplicationQuit, [](Component* c) { c->OnApplicationQuit(); }, "OnApplicationQuit");
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) UnloadScene(it->get());
    ProcessDestroyQueue();
    shutDown_ = true;
}

void Engine::ReportHookError(std::string_view hook, std::string_view message) {
    EngineLog().error("{}: {}", hook, message);
    HookError error{std::string(hook), std::string(message)};
    for (const auto& observer : hookErrorObservers_) observer(error);
}

void Engine::AddHookErrorObserver(std::function<void(const HookError&)> observer) {
    hookErrorObservers_.push_back(std::move(observer));
}

void Object::Destroy(Object* object) {
    if (object == nullptr || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    if (Engine* engine = Engine::Current()) engine->QueueDestroy(object);
}

}  // namespace rt
