/*
 * Tests rt::EventPool alone, without an engine: subscription rules, dispatch order, queueing,
 * error paths, shutdown and firing from several threads. A Harness owns one pool, the listeners
 * subscribed to it and the log they write; each Listener records its name and the payload it saw,
 * then runs an optional action that can change the pool in the middle of a dispatch. Tests arrange
 * listeners, send a ProbeArgs through FireNow or through Fire and Update, then compare the log.
 * The ReferencePool counts show whether the event objects went back afterwards.
 */
#include "platform/framework/event_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/game_event_args.h"

namespace {

using rt::EventHandler;
using rt::EventPoolMode;
using Pool = rt::EventPool<rt::GameEventArgs>;

// The combination the case names call mode 3. Adding AllowDuplicateHandler to it gives what they
// call mode 7.
constexpr EventPoolMode kMode3 = EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler;
constexpr int kId = 7;
constexpr int kOtherId = 8;

// An event whose id is chosen per firing; `payload` stands for the fields Clear() resets.
class ProbeArgs : public rt::GameEventArgs {
public:
    ProbeArgs() { ++alive; }
    ~ProbeArgs() override { --alive; }
    int Id() const override { return id; }
    // Leaves `id` alone, so a recycled object carries its old id until Create overwrites it. Tests
    // look at `payload` to see whether an event was cleared.
    void Clear() override { payload = 0; }

    static ProbeArgs* Create(int id, int payload = 1) {
        auto* e = rt::ReferencePool::Acquire<ProbeArgs>();
        e->id = id;
        e->payload = payload;
        return e;
    }

    static inline std::atomic<int> alive = 0;  // atomic: other threads create events too
    int id = 0;
    int payload = 0;
};

// Declared ahead because Listener points back to its Harness while Harness stores Listeners by
// value. For the same reason OnEvent is defined only after Harness is complete.
struct Harness;

// A subscriber: logs its name when called, then runs its action.
struct Listener {
    Harness* harness;
    std::string name;
    std::function<void(Harness&)> action;

    void OnEvent(void* sender, rt::GameEventArgs& e);
    // Every call builds a new handler from the same object and method, and these compare equal.
    // That lets a test unsubscribe or check a listener without keeping the handler it subscribed
    // with.
    EventHandler Handler() { return EventHandler::Bind(this, &Listener::OnEvent); }
};

struct Harness {
    explicit Harness(EventPoolMode mode) : pool(mode) {}

    // The listener is stored before it is subscribed. If Subscribe throws, it remains in
    // `listeners` and can be found by name, but the pool does not call it.
    Listener& Add(int id, std::string name, std::function<void(Harness&)> action = {}) {
        Listener& listener = Make(std::move(name), std::move(action));
        pool.Subscribe(id, listener.Handler());
        return listener;
    }
    // Creates a listener without subscribing it, for use as a default handler or as a handler the
    // pool has not seen.
    Listener& Make(std::string name, std::function<void(Harness&)> action = {}) {
        return listeners.emplace_back(Listener{this, std::move(name), std::move(action)});
    }
    Listener& Named(const std::string& name) {
        for (Listener& l : listeners) {
            if (l.name == name) return l;
        }
        // A name that no listener has ends the test with an exception, where returning some other
        // listener would give a misleading result.
        throw std::out_of_range(name);
    }

    Pool pool;
    std::deque<Listener> listeners;  // stable addresses: handlers point at them
    std::vector<std::string> log;
    std::vector<int> payloads;  // what each call saw
};

void Listener::OnEvent(void*, rt::GameEventArgs& e) {
    // Logged before the action runs, so a listener that throws, unsubscribes itself or shuts the
    // pool down still appears in the log.
    harness->log.push_back(name);
    // Read during the call, because the pool clears the event once its dispatch is over.
    harness->payloads.push_back(static_cast<ProbeArgs&>(e).payload);
    // Calling an empty std::function throws std::bad_function_call, so listeners without an action
    // stop here.
    if (action) action(*harness);
}

class EventPoolTest : public ::testing::Test {
protected:
    // The reference pool is static and shared by all tests. Emptying it on both sides keeps free
    // objects and counts of one test from distorting the usingCount and unusedCount checks of the
    // next.
    void SetUp() override { rt::ReferencePool::ClearAll(); }
    void TearDown() override { rt::ReferencePool::ClearAll(); }
};

// Runs `fn`, expecting an exception of type E with exactly `message`.
template <class E, class Fn>
void ExpectError(Fn&& fn, const std::string& message) {
    try {
        fn();
        // Reached only if `fn` returns normally. An exception of another type is not caught here
        // and goes on to GoogleTest, which fails the test.
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const E& e) {
        // `message` is a std::string, so this compares the text and not two pointers.
        EXPECT_EQ(e.what(), message);
    }
}

TEST_F(EventPoolTest, DispatchOrderAndChangesDuringDispatch) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> arrange;
        std::vector<std::string> expected;
        // Counts the handlers of all ids together, so a listener on kOtherId is included.
        int handlersLeft;
    };
    // Builds an action that looks the listener up when it runs, not when the case is set up. This
    // matters because "A" is given the action that removes "B" before "B" has been added.
    auto unsubscribe = [](const char* id, int eventId = kId) {
        return [id, eventId](Harness& h) { h.pool.Unsubscribe(eventId, h.Named(id).Handler()); };
    };
    const Case cases[] = {
        {"handlers run in subscription order",
         [](Harness& h) {
             h.Add(kId, "A");
             h.Add(kId, "B");
             h.Add(kId, "C");
         },
         {"A", "B", "C"},
         3},
        {"ids subscribed in turn keep their own handlers",
         [](Harness& h) {
             // X is subscribed between A and B but under another id. An event for kId has to pass
             // over it, while all three still count as handlers.
             h.Add(kId, "A");
             h.Add(kOtherId, "X");
             h.Add(kId, "B");
         },
         {"A", "B"},
         3},
        {"a handler unsubscribing the next one skips it",
         [&](Harness& h) {
             // While A runs, B is the next handler in line. Removing it must move the walk on to
             // C, so the log is A, C and 3 - 1 = 2 handlers remain.
             h.Add(kId, "A", unsubscribe("B"));
             h.Add(kId, "B");
             h.Add(kId, "C");
         },
         {"A", "C"},
         2},
        {"a handler unsubscribing the last one ends the walk",
         [&](Harness& h) {
             h.Add(kId, "A", unsubscribe("B"));
             h.Add(kId, "B");
         },
         {"A"},
         1},
        {"a handler unsubscribing itself lets the rest run",
         [&](Harness& h) {
             // A removes its own entry while it is being called, so the walk must not depend on
             // that entry to find B.
             h.Add(kId, "A", unsubscribe("A"));
             h.Add(kId, "B");
             h.Add(kId, "C");
         },
         {"A", "B", "C"},
         2},
        {"the only handler unsubscribing itself",
         [&](Harness& h) { h.Add(kId, "A", unsubscribe("A")); },
         {"A"},
         0},
        {"a nested dispatch unsubscribing the outer walk's next handler",
         [&](Harness& h) {
             // Two walks are open at once here. A's action fires kOtherId immediately, X then
             // removes B from kId, and the outer walk, which had B next, has to notice a change
             // made inside the inner one. The log is A, X, and those two remain subscribed.
             h.Add(kId, "A", [](Harness& hh) { hh.pool.FireNow(nullptr, ProbeArgs::Create(kOtherId)); });
             h.Add(kId, "B");
             h.Add(kOtherId, "X", unsubscribe("B"));
         },
         {"A", "X"},
         2},
        {"a handler unsubscribing an earlier one changes nothing ahead",
         [&](Harness& h) {
             h.Add(kId, "A");
             // A has already run when B removes it, so the log still shows all three names
             // although only B and C remain.
             h.Add(kId, "B", unsubscribe("A"));
             h.Add(kId, "C");
         },
         {"A", "B", "C"},
         2},
        {"shutdown from a handler stops the walk",
         [](Harness& h) {
             // Shutdown drops B while the walk stands at A. The walk must end there and not go on
             // to a handler the pool no longer holds.
             h.Add(kId, "A", [](Harness& hh) { hh.pool.Shutdown(); });
             h.Add(kId, "B");
         },
         {"A"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs through both the immediate and the queued path, which must give the same
        // log and leave the same handlers.
        for (bool queued : {false, true}) {
            SCOPED_TRACE(queued ? "Fire + Update" : "FireNow");
            // A new Harness for each path, because the actions change the subscriptions and a
            // second run would start from the altered set.
            Harness h(kMode3);
            c.arrange(h);
            if (queued) {
                h.pool.Fire(nullptr, ProbeArgs::Create(kId));
                h.pool.Update(0, 0);
            } else {
                h.pool.FireNow(nullptr, ProbeArgs::Create(kId));
            }
            EXPECT_EQ(h.log, c.expected);
            EXPECT_EQ(h.pool.EventHandlerCount(), c.handlersLeft);
            EXPECT_EQ(rt::ReferencePool::GetInfo<ProbeArgs>().usingCount, 0) << "every event recycled";
        }
    }
}

TEST_F(EventPoolTest, SubscriptionErrorsLeaveThePoolUnchanged) {
    struct Case {
        const char* name;
        EventPoolMode mode;
        std::function<void(Harness&)> act;  // on a pool holding "A" for kId
        std::string error;                  // empty: succeeds
        // Counts the handlers of kId only. That is why subscribing "X" to another id in mode 0
        // succeeds and still expects 1.
        int countAfter;
    };
    // In mode 0, subscribing the same handler twice breaks both the multi-handler and the
    // duplicate rule. The expected text shows that the multi-handler error is the one reported.
    const Case cases[] = {
        {"mode 3: the same handler twice", kMode3,
         [](Harness& h) { h.pool.Subscribe(kId, h.Named("A").Handler()); },
         "Event '7' not allow duplicate handler.", 1},
        {"mode 3: a second handler", kMode3, [](Harness& h) { h.Add(kId, "B"); }, "", 2},
        {"mode 7: the same handler twice", kMode3 | EventPoolMode::AllowDuplicateHandler,
         [](Harness& h) { h.pool.Subscribe(kId, h.Named("A").Handler()); }, "", 2},
        {"mode 0: a second handler", EventPoolMode::Default, [](Harness& h) { h.Add(kId, "B"); },
         "Event '7' not allow multi handler.", 1},
        {"mode 0: the same handler twice", EventPoolMode::Default,
         [](Harness& h) { h.pool.Subscribe(kId, h.Named("A").Handler()); },
         "Event '7' not allow multi handler.", 1},
        {"mode 0: a handler for another id", EventPoolMode::Default, [](Harness& h) { h.Add(kOtherId, "X"); },
         "", 1},
        {"subscribing the absent handler", kMode3, [](Harness& h) { h.pool.Subscribe(kId, EventHandler()); },
         "Event handler is invalid.", 1},
        {"unsubscribing the absent handler", kMode3,
         [](Harness& h) { h.pool.Unsubscribe(kId, EventHandler()); }, "Event handler is invalid.", 1},
        {"unsubscribing a handler never subscribed", kMode3,
         [](Harness& h) { h.pool.Unsubscribe(kId, h.Make("B").Handler()); },
         "Event '7' not exists specified handler.", 1},
        {"unsubscribing from an id without handlers", kMode3,
         [](Harness& h) { h.pool.Unsubscribe(kOtherId, h.Named("A").Handler()); },
         "Event '8' not exists specified handler.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.mode);
        h.Add(kId, "A");
        if (c.error.empty()) {
            EXPECT_NO_THROW(c.act(h));
        } else {
            ExpectError<std::logic_error>([&] { c.act(h); }, c.error);
        }
        EXPECT_EQ(h.pool.Count(kId), c.countAfter);
        // "A" was there before the act, so it must still be subscribed whether the act succeeded
        // or threw.
        EXPECT_TRUE(h.pool.Check(kId, h.Named("A").Handler()));
        h.pool.FireNow(nullptr, ProbeArgs::Create(kId));
        // A handler subscribed twice also runs twice: in the mode 7 case the log holds "A" two
        // times, matching countAfter 2.
        EXPECT_EQ(static_cast<int>(h.log.size()), c.countAfter) << "the handlers still run";
    }
}

TEST_F(EventPoolTest, UnsubscribeRemovesOneOccurrenceAndEmptyIdsDisappear) {
    Harness h(kMode3 | EventPoolMode::AllowDuplicateHandler);
    Listener& a = h.Add(kId, "A");
    // The second entry for the same handler, which only AllowDuplicateHandler permits. The first
    // Unsubscribe below takes the count from 2 to 1, the second to 0.
    h.pool.Subscribe(kId, a.Handler());
    h.Add(kOtherId, "X");

    h.pool.Unsubscribe(kId, a.Handler());
    EXPECT_EQ(h.pool.Count(kId), 1);
    EXPECT_TRUE(h.pool.Check(kId, a.Handler()));
    h.pool.Unsubscribe(kId, a.Handler());
    EXPECT_EQ(h.pool.Count(kId), 0);
    EXPECT_FALSE(h.pool.Check(kId, a.Handler()));
    // With both entries of A gone, X on the other id is the only handler left in the whole pool.
    EXPECT_EQ(h.pool.EventHandlerCount(), 1);

    // The id starts afresh, behind the other id's handlers.
    h.Add(kId, "B");
    // Each event may reach only its own id's handler. If the new entry for kId ran into the
    // entries of kOtherId, the log would hold more than these two names.
    h.pool.FireNow(nullptr, ProbeArgs::Create(kId));
    h.pool.FireNow(nullptr, ProbeArgs::Create(kOtherId));
    EXPECT_EQ(h.log, (std::vector<std::string>{"B", "X"}));
}

TEST_F(EventPoolTest, NoHandlerWithoutAllowNoHandlerFailsAfterRecyclingTheArgs) {
    Harness h(EventPoolMode::Default);
    ProbeArgs* e = ProbeArgs::Create(kId, 5);
    ExpectError<std::logic_error>([&] { h.pool.FireNow(nullptr, e); }, "Event '7' not allow no handler.");
    // Reading `e` after the failure works because the pool keeps the released object allocated.
    EXPECT_EQ(e->payload, 0) << "cleared before the error";
    EXPECT_EQ(rt::ReferencePool::GetInfo<ProbeArgs>().unusedCount, 1);
    // The only free object is `e`, so Create returns it with its id and payload filled in again.
    // This also takes it out of the pool, ready to be fired a second time below.
    EXPECT_EQ(ProbeArgs::Create(kId), e);

    // Queued, the error leaves Update; the queue entry is recycled too.
    h.pool.Fire(nullptr, e);
    ExpectError<std::logic_error>([&] { h.pool.Update(0, 0); }, "Event '7' not allow no handler.");
    EXPECT_EQ(h.pool.EventCount(), 0);
    EXPECT_EQ(rt::ReferencePool::GetInfo<ProbeArgs>().usingCount, 0);
    EXPECT_EQ(rt::ReferencePool::GetInfo<Pool::Event>().usingCount, 0);
}

TEST_F(EventPoolTest, NoHandlerInMode3IsRecycledQuietly) {
    Harness h(kMode3);
    // Gives the pool a handler, though not for the id that is fired, so the lookup has to fail for
    // kId in a pool that is not empty.
    h.Add(kOtherId, "X");
    ProbeArgs* e = ProbeArgs::Create(kId, 5);
    h.pool.Fire(nullptr, e);
    EXPECT_NO_THROW(h.pool.Update(0, 0));
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(e->payload, 0);
    EXPECT_EQ(rt::ReferencePool::GetInfo<ProbeArgs>().unusedCount, 1);
}

TEST_F(EventPoolTest, DefaultHandlerRunsOnlyForIdsWithoutHandlers) {
    // With a default handler set, both modes behave alike. In EventPoolMode::Default an id without
    // handlers then raises no error.
    for (EventPoolMode mode : {EventPoolMode::Default, kMode3}) {
        Harness h(mode);
        h.Add(kId, "A");
        Listener& fallback = h.Make("default");
        h.pool.SetDefaultHandler(fallback.Handler());

        h.pool.FireNow(nullptr, ProbeArgs::Create(kId));
        h.pool.FireNow(nullptr, ProbeArgs::Create(kOtherId));
        EXPECT_EQ(h.log, (std::vector<std::string>{"A", "default"}));

        // Setting the absent handler removes the default one, and the mode decides again:
        // EventPoolMode::Default throws, kMode3 recycles the event quietly. Either way the log
        // stays at two entries.
        h.pool.SetDefaultHandler(EventHandler());
        if (mode == EventPoolMode::Default) {
            EXPECT_THROW(h.pool.FireNow(nullptr, ProbeArgs::Create(kOtherId)), std::logic_error);
        } else {
            h.pool.FireNow(nullptr, ProbeArgs::Create(kOtherId));
        }
        EXPECT_EQ(h.log.size(), 2u);
    }
}

TEST_F(EventPoolTest, FireQueuesUntilUpdateAndUpdateDispatchesEachOnce) {
    Harness h(kMode3);
    h.Add(kId, "A");
    int sender = 0;
    void* seenSender = nullptr;
    h.Named("A").action = [&](Harness&) { seenSender = &sender; };

    h.pool.Fire(&sender, ProbeArgs::Create(kId, 3));
    EXPECT_EQ(h.pool.EventCount(), 1);
    EXPECT_TRUE(h.log.empty());

    h.pool.Update(0, 0);
    EXPECT_EQ(h.pool.EventCount(), 0);
    EXPECT_EQ(h.log, (std::vector<std::string>{"A"}));
    EXPECT_EQ(h.payloads, (std::vector<int>{3}));  // the handler saw the fields, then they were cleared
    EXPECT_EQ(seenSender, &sender);

    // A second Update with nothing queued must not dispatch the event again.
    h.pool.Update(0, 0);
    EXPECT_EQ(h.log.size(), 1u);
    EXPECT_EQ(rt::ReferencePool::GetInfo<ProbeArgs>().usingCount, 0);
    EXPECT_EQ(rt::ReferencePool::GetInfo<Pool::Event>().usingCount, 0);
}

TEST_F(EventPoolTest, EventsFiredDuringUpdateAreDispatchedInTheSameUpdate) {
    Harness h(kMode3);
    h.Add(kId, "A", [](Harness& hh) { hh.pool.Fire(nullptr, ProbeArgs::Create(kOtherId)); });
    h.Add(kOtherId, "X");
    h.pool.Fire(nullptr, ProbeArgs::Create(kId));
    h.pool.Fire(nullptr, ProbeArgs::Create(kId));

    h.pool.Update(0, 0);
    // The queue starts as 7, 7. The first A appends 8, giving 7, 8; the second A gives 8, 8; then
    // X runs twice. Update goes on until the queue is empty, so it also picks up events added
    // while it runs.
    EXPECT_EQ(h.log, (std::vector<std::string>{"A", "A", "X", "X"}));  // first in, first out
    EXPECT_EQ(h.pool.EventCount(), 0);
}

TEST_F(EventPoolTest, HandlerErrorEndsTheEventAndLeavesTheRestQueued) {
    Harness h(kMode3);
    h.Add(kId, "A", [](Harness&) { throw std::runtime_error("boom"); });
    Listener& b = h.Add(kId, "B");
    h.Add(kOtherId, "X");
    h.pool.Fire(nullptr, ProbeArgs::Create(kId));
    h.pool.Fire(nullptr, ProbeArgs::Create(kOtherId));

    // A throws, so B is not called for this event, yet the event itself is still recycled. The
    // event for kOtherId has not been taken off the queue, which gives the count of 1 below.
    ExpectError<std::runtime_error>([&] { h.pool.Update(0, 0); }, "boom");
    EXPECT_EQ(h.log, (std::vector<std::string>{"A"}));
    EXPECT_EQ(h.pool.EventCount(), 1);
    EXPECT_EQ(rt::ReferencePool::GetInfo<ProbeArgs>().usingCount, 1) << "only the still-queued event is out";

    // No dispatch is left half-open: removing B is a plain removal, and the queue goes on.
    h.pool.Unsubscribe(kId, b.Handler());
    h.pool.Update(0, 0);
    // A is still subscribed and would throw again, but the only event left is for kOtherId, so
    // just X is added to the log.
    EXPECT_EQ(h.log, (std::vector<std::string>{"A", "X"}));
}

TEST_F(EventPoolTest, ClearDropsQueuedEventsWithoutRecyclingThem) {
    Harness h(kMode3);
    h.Add(kId, "A");
    // Read before the events are created. The free list is empty at this point, so both Create
    // calls allocate and Clear has to bring the count down by two.
    const int aliveBefore = ProbeArgs::alive;
    h.pool.Fire(nullptr, ProbeArgs::Create(kId));
    h.pool.Fire(nullptr, ProbeArgs::Create(kId));

    h.pool.Clear();
    EXPECT_EQ(h.pool.EventCount(), 0);
    EXPECT_EQ(ProbeArgs::alive, aliveBefore) << "the dropped args are freed, not pooled";
    EXPECT_EQ(rt::ReferencePool::GetInfo<ProbeArgs>().unusedCount, 0);
    h.pool.Update(0, 0);
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(h.pool.Count(kId), 1) << "handlers stay";
}

TEST_F(EventPoolTest, ShutdownForgetsHandlersDefaultHandlerAndQueue) {
    Harness h(kMode3);
    h.Add(kId, "A");
    h.Add(kOtherId, "X");
    h.pool.SetDefaultHandler(h.Make("default").Handler());
    h.pool.Fire(nullptr, ProbeArgs::Create(kId));

    h.pool.Shutdown();
    EXPECT_EQ(h.pool.EventHandlerCount(), 0);
    EXPECT_EQ(h.pool.EventCount(), 0);
    // kId now has neither a handler nor a default handler, and kMode3 accepts that without an
    // error. An empty log therefore shows that both were forgotten, and the Update after it shows
    // the same for the queue.
    h.pool.FireNow(nullptr, ProbeArgs::Create(kId));
    h.pool.Update(0, 0);
    EXPECT_TRUE(h.log.empty());

    // Usable again afterwards.
    h.Add(kId, "B");
    h.pool.FireNow(nullptr, ProbeArgs::Create(kId));
    EXPECT_EQ(h.log, (std::vector<std::string>{"B"}));
}

TEST_F(EventPoolTest, EventsFiredFromOtherThreadsAllArrive) {
    Harness h(kMode3);
    // A plain int is enough, since the other threads only queue events. The handler runs inside
    // Update, on the main thread, which is also the one reading the count.
    int calls = 0;
    // The counter travels as the event's sender, because a lambda turned into a plain function
    // pointer cannot capture it.
    h.pool.Subscribe(kId,
                     EventHandler(+[](void* counter, rt::GameEventArgs&) { ++*static_cast<int*>(counter); }));
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // Create draws from the shared reference pool, so the threads exercise its Acquire
            // concurrently as well as the queue, while the main thread releases events to it.
            for (int i = 0; i < kPerThread; ++i) h.pool.Fire(&calls, ProbeArgs::Create(kId));
        });
    }
    // The main thread dispatches while the others fire.
    while (calls < kThreads * kPerThread / 2) h.pool.Update(0, 0);
    // The threads use `h` and `calls` by reference, so they must finish before this scope ends.
    // After the joins nothing fires any more, and a single Update drains the rest.
    for (std::thread& t : threads) t.join();
    h.pool.Update(0, 0);
    EXPECT_EQ(calls, kThreads * kPerThread);
    EXPECT_EQ(h.pool.EventCount(), 0);
}

}  // namespace
