#pragma once

#include <memory>

#include "core/core_test_reset.h"
#include "core/framework.h"
#include "core/system_entry.h"
#include "platform/engine.h"
#include "platform/framework.h"

namespace bench {

// A headless engine with the launch scene's spine: the event manager, the application root and the
// system registry. Frames are stepped by the benchmark.
class FrameBenchWorld {
public:
    FrameBenchWorld() {
        Game::ResetCoreForTests();
        engine = std::make_unique<rt::Engine>();
        rt::Scene* scene = engine->CreateScene("Launch");
        spine = scene->CreateGameObject("GameFramework");
        spine->AddComponent<rt::BaseComponent>();
        events = spine->AddComponent<rt::EventManager>();
        spine->AddComponent<Game::Framework>();
        spine->AddComponent<Game::SystemEntry>();
        Frame();
    }
    ~FrameBenchWorld() {
        engine.reset();
        Game::ResetCoreForTests();
    }

    void Frame() { engine->Frame(1.0 / 60.0); }

    std::unique_ptr<rt::Engine> engine;
    rt::GameObject* spine = nullptr;
    rt::EventManager* events = nullptr;
};

}  // namespace bench
