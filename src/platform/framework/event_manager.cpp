/*
 * Ties the event pool to the component's lifecycle: enabling hooks in the per-frame dispatch,
 * disabling stops it but keeps handlers and queued events, and destroying drops both.
 */
#include "platform/framework/event_manager.h"

#include "platform/engine/time.h"
#include "platform/engine/type_name.h"

namespace rt {

EventManager::EventManager()
    : m_EventPool(EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler) {}

void EventManager::OnEnable() {
    m_UpdateHook = Engine::Current()->AddHook(
        FramePhase::AfterUpdate, TypeName<EventManager>() + ".Update",
        [this] { m_EventPool.Update(Time::deltaTime(), Time::unscaledDeltaTime()); },
        static_cast<int>(ManagerUpdateOrder::EventDispatch));
}

void EventManager::OnDisable() {
    // The hook's lambda captures this, so it must not outlive the manager.
    Engine::Current()->RemoveHook(m_UpdateHook);
    m_UpdateHook = 0;
}

void EventManager::OnDestroy() {
    FrameworkComponent::OnDestroy();
    // Events still queued are deleted without reaching their handlers.
    m_EventPool.Shutdown();
}

}  // namespace rt
