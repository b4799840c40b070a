#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/framework/event_handler.h"
#include "platform/framework/reference_pool.h"

namespace rt {

// How an event pool treats ids without handlers, several handlers and the same handler twice.
enum class EventPoolMode : std::uint8_t {
    Default = 0,                // exactly one handler per id; firing an id without one is an error
    AllowNoHandler = 1,         // firing an id without handlers just recycles the event
    AllowMultiHandler = 2,      // several different handlers per id, run in subscription order
    AllowDuplicateHandler = 4,  // with AllowMultiHandler: the same handler more than once
};

constexpr EventPoolMode operator|(EventPoolMode a, EventPoolMode b) {
    return static_cast<EventPoolMode>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(EventPoolMode mode, EventPoolMode flag) {
    return (static_cast<std::uint8_t>(mode) & static_cast<std::uint8_t>(flag)) != 0;
}

namespace detail {

// FIFO over a ring buffer. Popping keeps the capacity, so a steady rate of events allocates nothing.
template <class T>
class RingQueue {
public:
    void Push(T value) {
        if (count_ == items_.size()) Grow();
        items_[(head_ + count_) % items_.size()] = value;
        ++count_;
    }
    bool Pop(T& out) {
        if (count_ == 0) return false;
        out = items_[head_];
        head_ = (head_ + 1) % items_.size();
        --count_;
        return true;
    }
    std::size_t Size() const { return count_; }

private:
    void Grow() {
        std::vector<T> bigger(std::max<std::size_t>(16, items_.size() * 2));
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = items_[(head_ + i) % items_.size()];
        items_.swap(bigger);
        head_ = 0;
    }

    std::vector<T> items_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

// Gives a pooled object back when the scope ends, also when a handler throws.
struct ReleaseOnExit {
    IReference* reference;
    ~ReleaseOnExit() { ReferencePool::Release(reference); }
};

}  // namespace detail

// Handlers by event id, with queued (Fire + Update) and immediate (FireNow) dispatch. The framework's
// event manager runs one; each entity logic owns one as its entity-local bus.
//
// Ownership: an event-args object belongs to the pool from Fire/FireNow on and goes back to the
// reference pool once its handlers ran (also when one of them throws, or when there was none). Queue
// entries are recycled the same way, handler nodes are pooled, so firing and dispatching allocate
// nothing once warm.
//
// Threads: Fire, Update, Clear and EventCount lock the queue, so events may be fired from any thread.
// The lock guards the queue operations only, never a handler, so a handler may Fire or Clear. Handlers
// run on the thread calling Update or FireNow; subscription changes and FireNow belong to that thread.
//
// Errors are std::logic_error (std::invalid_argument for an absent handler or event) and leave the
// pool unchanged, except that an event without handlers has been recycled before its error is raised.
template <class T>
class EventPool {
public:
    using Handler = BasicEventHandler<T>;

    // A queued firing: who fired what. Recycled through the reference pool.
    class Event final : public IReference {
    public:
        static Event* Create(void* sender, T* e) {
            Event* event = ReferencePool::Acquire<Event>();
            event->m_Sender = sender;
            event->m_EventArgs = e;
            return event;
        }
        void* Sender() const { return m_Sender; }
        T* EventArgs() const { return m_EventArgs; }
        void Clear() override {
            m_Sender = nullptr;
            m_EventArgs = nullptr;
        }

    private:
        void* m_Sender = nullptr;
        T* m_EventArgs = nullptr;
    };

    explicit EventPool(EventPoolMode mode) : m_EventPoolMode(mode) {
        // Nested dispatches (FireNow from a handler) are rare and shallow.
        m_CachedNodes.reserve(8);
        m_TempNodes.reserve(8);
    }
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;
    ~EventPool() { Shutdown(); }

    // Handlers of all ids.
    int EventHandlerCount() const { return m_HandlerCount; }
    // Events waiting for the next Update.
    int EventCount() const {
        std::lock_guard lock(m_EventsLock);
        return static_cast<int>(m_Events.Size());
    }
    // Handlers of `id`, 0 if none.
    int Count(int id) const {
        auto it = m_EventHandlers.find(id);
        return it == m_EventHandlers.end() ? 0 : it->second.count;
    }
    bool Check(int id, const Handler& handler) const {
        auto it = m_EventHandlers.find(id);
        return it != m_EventHandlers.end() && Find(it->second, handler) != nullptr;
    }

    void Subscribe(int id, const Handler& handler) {
        if (!handler) throw std::invalid_argument("Event handler is invalid.");
        auto it = m_EventHandlers.find(id);
        if (it == m_EventHandlers.end()) {
            Node* first = NewNode(handler, false);
            Node* terminal = NewNode(Handler(), true);
            m_EventHandlers.emplace(id, Range{first, terminal, 1});
            LinkBefore(nullptr, first);
            LinkBefore(nullptr, terminal);
        } else if (HasFlag(m_EventPoolMode, EventPoolMode::AllowMultiHandler) &&
                   (HasFlag(m_EventPoolMode, EventPoolMode::AllowDuplicateHandler) ||
                    Find(it->second, handler) == nullptr)) {
            Range& range = it->second;
            LinkBefore(range.terminal, NewNode(handler, false));
            ++range.count;
        } else if (HasFlag(m_EventPoolMode, EventPoolMode::AllowMultiHandler)) {
            throw std::logic_error(fmt::format("Event '{0}' not allow duplicate handler.", id));
        } else {
            throw std::logic_error(fmt::format("Event '{0}' not allow multi handler.", id));
        }
        ++m_HandlerCount;
    }

    // Removes the first occurrence of `handler` from `id`. Dispatches in progress whose next node
    // holds an equal handler skip past it, so they neither run it nor lose their place.
    void Unsubscribe(int id, const Handler& handler) {
        if (!handler) throw std::invalid_argument("Event handler is invalid.");
        auto it = m_EventHandlers.find(id);
        Node* node = it == m_EventHandlers.end() ? nullptr : Find(it->second, handler);
        if (node == nullptr)
            throw std::logic_error(fmt::format("Event '{0}' not exists specified handler.", id));

        if (!m_CachedNodes.empty()) {
            for (const auto& [e, next] : m_CachedNodes) {
                if (next != nullptr && next->handler == handler) m_TempNodes.emplace_back(e, After(next));
            }
            for (const auto& [e, next] : m_TempNodes) *FindCached(e) = next;
            m_TempNodes.clear();
        }

        Range& range = it->second;
        if (range.first == node) range.first = node->next;
        Unlink(node);
        --m_HandlerCount;
        if (--range.count == 0) {
            Unlink(range.terminal);
            m_EventHandlers.erase(it);
        }
    }

    // Runs for events whose id has no handler; the absent handler removes it.
    void SetDefaultHandler(const Handler& handler) { m_DefaultHandler = handler; }

    // Queues `e` for the next Update.
    void Fire(void* sender, T* e) {
        if (e == nullptr) throw std::invalid_argument("Event is invalid.");
        Event* event = Event::Create(sender, e);
        std::lock_guard lock(m_EventsLock);
        m_Events.Push(event);
    }

    // Dispatches `e` before returning.
    void FireNow(void* sender, T* e) {
        if (e == nullptr) throw std::invalid_argument("Event is invalid.");
        HandleEvent(sender, *e);
    }

    // Dispatches everything queued, including what handlers fire meanwhile. A handler's error ends
    // the walk; the events still queued wait for the next Update.
    void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
        Event* event = nullptr;
        while (PopEvent(event)) {
            detail::ReleaseOnExit recycle{event};
            HandleEvent(event->Sender(), *event->EventArgs());
        }
    }

    // Drops every queued event. Dropped events never reach the reference pool: they are freed.
    void Clear() {
        std::lock_guard lock(m_EventsLock);
        Event* event = nullptr;
        while (m_Events.Pop(event)) {
            delete event->EventArgs();
            delete event;
        }
    }

    // Clear(), then forget every handler, every dispatch in progress and the default handler.
    void Shutdown() {
        Clear();
        while (m_Head != nullptr) Unlink(m_Head);
        m_EventHandlers.clear();
        m_CachedNodes.clear();
        m_TempNodes.clear();
        m_DefaultHandler = Handler();
        m_HandlerCount = 0;
    }

private:
    // A node of the shared handler list. Each id owns a contiguous run of nodes ended by a terminal
    // node of its own, so appending to an id never touches another id's run.
    struct Node {
        Handler handler;
        Node* prev = nullptr;
        Node* next = nullptr;
        bool terminal = false;
    };
    struct Range {
        Node* first;
        Node* terminal;
        int count;
    };

    static Node* Find(const Range& range, const Handler& handler) {
        for (Node* node = range.first; node != range.terminal; node = node->next) {
            if (node->handler == handler) return node;
        }
        return nullptr;
    }
    // The node to run after `node`, or null at the end of its id's run.
    static Node* After(const Node* node) { return node->next->terminal ? nullptr : node->next; }

    Node* NewNode(const Handler& handler, bool terminal) {
        Node* node = m_FreeNodes;
        if (node != nullptr) {
            m_FreeNodes = node->next;
        } else {
            m_NodeStorage.push_back(std::make_unique<Node>());
            node = m_NodeStorage.back().get();
        }
        *node = Node{handler, nullptr, nullptr, terminal};
        return node;
    }
    // Inserts `node` before `position`, or at the end of the list when `position` is null.
    void LinkBefore(Node* position, Node* node) {
        Node* prev = position != nullptr ? position->prev : m_Tail;
        node->prev = prev;
        node->next = position;
        (prev != nullptr ? prev->next : m_Head) = node;
        (position != nullptr ? position->prev : m_Tail) = node;
    }
    // Takes `node` out of the list and back to the free nodes.
    void Unlink(Node* node) {
        (node->prev != nullptr ? node->prev->next : m_Head) = node->next;
        (node->next != nullptr ? node->next->prev : m_Tail) = node->prev;
        *node = Node{};
        node->next = m_FreeNodes;
        m_FreeNodes = node;
    }

    Node** FindCached(const T* e) {
        for (auto& [key, next] : m_CachedNodes) {
            if (key == e) return &next;
        }
        return nullptr;
    }

    bool PopEvent(Event*& event) {
        std::lock_guard lock(m_EventsLock);
        return m_Events.Pop(event);
    }

    void HandleEvent(void* sender, T& e) {
        const int id = e.Id();
        bool noHandler = false;
        {
            detail::ReleaseOnExit recycle{&e};
            auto it = m_EventHandlers.find(id);
            if (it != m_EventHandlers.end()) {
                Dispatch(it->second.first, sender, e);
            } else if (m_DefaultHandler) {
                Handler handler = m_DefaultHandler;
                handler(sender, e);
            } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowNoHandler)) {
                noHandler = true;
            }
        }
        if (noHandler) throw std::logic_error(fmt::format("Event '{0}' not allow no handler.", id));
    }

    // Runs the handlers from `first` on. The next node is kept in m_CachedNodes while each handler
    // runs, where Unsubscribe can move it past a removed handler.
    void Dispatch(Node* first, void* sender, T& e) {
        struct Forget {
            std::vector<std::pair<const T*, Node*>>& cached;
            const T* e;
            ~Forget() {
                std::erase_if(cached, [this](const auto& entry) { return entry.first == e; });
            }
        } forget{m_CachedNodes, &e};
        m_CachedNodes.emplace_back(&e, nullptr);

        for (Node* node = first; node != nullptr;) {
            Node** next = FindCached(&e);
            if (next == nullptr) return;  // Shutdown from a handler
            *next = After(node);
            // A copy: the handler may unsubscribe itself, which recycles its node.
            Handler handler = node->handler;
            handler(sender, e);
            next = FindCached(&e);
            node = next != nullptr ? *next : nullptr;
        }
    }

    std::unordered_map<int, Range> m_EventHandlers;
    detail::RingQueue<Event*> m_Events;
    std::vector<std::pair<const T*, Node*>> m_CachedNodes;
    std::vector<std::pair<const T*, Node*>> m_TempNodes;
    EventPoolMode m_EventPoolMode;
    Handler m_DefaultHandler;

    mutable std::mutex m_EventsLock;
    Node* m_Head = nullptr;  // the shared handler list
    Node* m_Tail = nullptr;
    Node* m_FreeNodes = nullptr;  // recycled nodes, linked through `next`
    std::vector<std::unique_ptr<Node>> m_NodeStorage;
    int m_HandlerCount = 0;
};

}  // namespace rt
