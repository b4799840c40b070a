#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace rt {

// A component field that points at an object or component of the same scene or prefab file. In the
// file it is a path string ("Body/Wheel_FL", "Body/Wheel_FL#WheelController"); the loader resolves it
// while building. T is GameObject, Transform or a component class. Answers null once the target is
// destroyed (a transform goes with its game object).
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(T* target) { Set(target); }  // NOLINT(google-explicit-constructor)

    void Set(T* target) {
        target_ = target;
        token_ = target == nullptr ? std::weak_ptr<int>() : OwnerOf(target)->AliveToken();
    }
    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    static const Object* OwnerOf(T* target) {
        if constexpr (std::is_same_v<T, Transform>) {
            return target->gameObject();
        } else {
            return target;
        }
    }

    T* target_ = nullptr;
    std::weak_ptr<int> token_;
};

}  // namespace rt
