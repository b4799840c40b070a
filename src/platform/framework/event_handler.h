#pragma once

#include <cassert>
#include <cstring>
#include <type_traits>

namespace rt {

class GameEventArgs;

// A delegate called with (sender, event-args object), small enough to copy freely and calling
// without allocation. Two handlers are equal when they call the same member function on the same
// target object (Bind), or the same plain function. A default-constructed handler is the absent one.
//
// The sender is untyped: procedure nodes, game systems, components and forms all fire events, and
// they share no base. Listeners compare it as an identity and cast it only when they know its type.
template <class TArgs>
class BasicEventHandler {
public:
    using Function = void (*)(void* sender, TArgs& e);

    BasicEventHandler() = default;
    // A plain function (or a captureless lambda with a leading '+'); null gives the absent handler.
    BasicEventHandler(Function function) {  // NOLINT(google-explicit-constructor)
        if (function == nullptr) return;
        ops_ = &kFunctionOps;
        std::memcpy(method_, &function, sizeof function);
    }

    // `method` called on `target`; a null target or method gives the absent handler. `target` may be
    // of a class derived from the method's class.
    template <class Target, class C>
    requires std::is_convertible_v<Target*, C*>
    static BasicEventHandler Bind(Target* target, void (C::*method)(void*, TArgs&)) {
        return MakeMember<C>(static_cast<C*>(target), method);
    }
    template <class Target, class C>
    requires std::is_convertible_v<const Target*, const C*>
    static BasicEventHandler Bind(const Target* target, void (C::*method)(void*, TArgs&) const) {
        return MakeMember<const C>(static_cast<const C*>(target), method);
    }

    explicit operator bool() const { return ops_ != nullptr; }

    // Precondition: not the absent handler.
    void operator()(void* sender, TArgs& e) const {
        assert(ops_ != nullptr);
        ops_->invoke(*this, sender, e);
    }

    friend bool operator==(const BasicEventHandler& a, const BasicEventHandler& b) {
        if (a.ops_ != b.ops_ || a.target_ != b.target_) return false;
        return a.ops_ == nullptr || a.ops_->sameMethod(a.method_, b.method_);
    }

private:
    // Member function pointers are two words on the ABIs we build for.
    static constexpr std::size_t kMethodSize = 2 * sizeof(void*);

    struct Ops {
        void (*invoke)(const BasicEventHandler& self, void* sender, TArgs& e);
        bool (*sameMethod)(const unsigned char* a, const unsigned char* b);
    };

    template <class M>
    static M Load(const unsigned char* storage) {
        M method;
        std::memcpy(&method, storage, sizeof method);
        return method;
    }
    template <class M>
    static bool SameMethod(const unsigned char* a, const unsigned char* b) {
        return Load<M>(a) == Load<M>(b);
    }

    static void InvokeFunction(const BasicEventHandler& self, void* sender, TArgs& e) {
        Load<Function>(self.method_)(sender, e);
    }
    template <class C, class M>
    static void InvokeMember(const BasicEventHandler& self, void* sender, TArgs& e) {
        (static_cast<C*>(self.target_)->*Load<M>(self.method_))(sender, e);
    }

    static constexpr Ops kFunctionOps{&InvokeFunction, &SameMethod<Function>};
    template <class C, class M>
    struct MemberOps {
        static constexpr Ops value{&InvokeMember<C, M>, &SameMethod<M>};
    };

    template <class C, class M>
    static BasicEventHandler MakeMember(C* target, M method) {
        static_assert(sizeof(M) <= kMethodSize && std::is_trivially_copyable_v<M>);
        BasicEventHandler handler;
        if (target == nullptr || method == nullptr) return handler;
        handler.ops_ = &MemberOps<C, M>::value;
        handler.target_ = const_cast<std::remove_const_t<C>*>(target);
        std::memcpy(handler.method_, &method, sizeof method);
        return handler;
    }

    const Ops* ops_ = nullptr;  // null for the absent handler
    void* target_ = nullptr;    // null for a plain function
    alignas(void*) unsigned char method_[kMethodSize] = {};
};

// The handler of the framework's events and of entity-local event pools.
using EventHandler = BasicEventHandler<GameEventArgs>;

}  // namespace rt
