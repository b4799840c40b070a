#pragma once

namespace rt {

// Points in the frame where subsystems of the runtime hook in (see Engine::Frame for the order).
enum class FramePhase {
    Input,             // OS events, pointer events, focus and quit notifications
    AfterFixedUpdate,  // after every component's FixedUpdate: the application root's fixed pass
    PhysicsStep,       // one physics step of the fixed delta
    PhysicsContacts,   // contact-started notifications read after the step
    AfterUpdate,       // the framework managers: entity logics, UI forms, event dispatch, load callbacks
    AfterLateUpdate,   // after every component's LateUpdate: the application root's late pass
    Render,            // drawing (absent with the null renderer)
};

inline constexpr int kFramePhaseCount = 7;

}  // namespace rt
