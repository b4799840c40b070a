#pragma once

#include "platform/engine/engine_loop.h"
#include "platform/framework/event_handler.h"
#include "platform/framework/event_pool.h"
#include "platform/framework/framework_component.h"
#include "platform/framework/game_event_args.h"

namespace rt {

// The framework's event manager: game-wide events by id, in an event pool that allows ids without
// handlers and several handlers per id. Queued events are dispatched once per frame in the update
// phase (after every component's Update, FramePhase::AfterUpdate) while the manager is enabled;
// Fire never runs a handler. Destroying the manager shuts the pool down.
class EventManager : public FrameworkComponent {
public:
    EventManager();

    int EventHandlerCount() const { return m_EventPool.EventHandlerCount(); }
    int EventCount() const { return m_EventPool.EventCount(); }
    int Count(int id) const { return m_EventPool.Count(id); }
    bool Check(int id, const EventHandler& handler) const { return m_EventPool.Check(id, handler); }

    void Subscribe(int id, const EventHandler& handler) { m_EventPool.Subscribe(id, handler); }
    void Unsubscribe(int id, const EventHandler& handler) { m_EventPool.Unsubscribe(id, handler); }
    void SetDefaultHandler(const EventHandler& handler) { m_EventPool.SetDefaultHandler(handler); }

    // Queues `e` (owned by the manager from here on) for the next dispatch.
    void Fire(void* sender, GameEventArgs* e) { m_EventPool.Fire(sender, e); }
    // Dispatches `e` before returning.
    void FireNow(void* sender, GameEventArgs* e) { m_EventPool.FireNow(sender, e); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    EventPool<GameEventArgs> m_EventPool;
    Engine::HookId m_UpdateHook = 0;  // 0 while disabled
};

}  // namespace rt
