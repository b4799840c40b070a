#pragma once

#include <memory>
#include <string>

namespace rt {

// Base of everything that lives in a scene (game objects and components). Destruction is requested
// with Destroy() and carried out at the end of the frame; until then the object stays usable. A
// WeakRef taken from it answers null once it has really been destroyed.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Queues destruction for the end of the current frame (or the next frame boundary).
    static void Destroy(Object* object);

    // True once Destroy() has been requested; the object is still alive until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::weak_ptr<int>& AliveToken() const { return weakToken_; }

protected:
    friend class Engine;
    bool destroyRequested_ = false;

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::weak_ptr<int> weakToken_ = token_;
};

// A non-owning handle to an Object that knows when the object has been destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : ptr_(object) {  // NOLINT(google-explicit-constructor)
        if (object != nullptr) token_ = object->AliveToken();
    }
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    bool operator==(const WeakRef& other) const { return Get() == other.Get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> token_;
};

}  // namespace rt
