#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app_facts/application.h"
#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/physics.h"
#include "platform/tasks.h"
#include "support/class_wide_reset.h"
#include "support/temp_folder.h"

namespace test {

// Boots the runtime headless with a fixed frame delta and steps it frame by frame. Collects the
// errors that leave engine hooks so tests can assert on them.
class TestWorld : public ::testing::Test {
protected:
    static constexpr double kFrameDelta = 1.0 / 60.0;

    void SetUp() override { Boot(); }
    void TearDown() override {
        engine.reset();
        ResetClassWideState();
    }

    // Class-wide state of the game's modules goes back to a fresh run between tests.
    static void ResetClassWideState() { test::ResetClassWideState(); }

    void Boot(const rt::EngineConfig& config = {}) {
        engine.reset();
        ResetClassWideState();
        // Saves, logs and analytics of a test never reach the player's own data folder.
        rt::Application::SetPersistentDataPath(defaultDataFolder.path());
        engine = std::make_unique<rt::Engine>(config);
        scene = engine->CreateScene("Test");
        engine->AddHookErrorObserver([this](const rt::HookError& e) { hookErrors.push_back(e); });
    }

    void Step(int frames = 1, double delta = kFrameDelta) {
        for (int i = 0; i < frames; ++i) engine->Frame(delta);
    }
    // Steps until `seconds` of unscaled time have passed.
    void StepSeconds(double seconds, double delta = kFrameDelta) {
        int frames = static_cast<int>(seconds / delta + 0.5);
        Step(frames, delta);
    }

    rt::GameObject* Spawn(const std::string& name = "Object") { return scene->CreateGameObject(name); }

    TempFolder defaultDataFolder;  // the data folder until a test sets its own
    std::unique_ptr<rt::Engine> engine;
    rt::Scene* scene = nullptr;
    std::vector<rt::HookError> hookErrors;
};

}  // namespace test
