#pragma once

#include <array>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "entity/entity_component_base.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/framework/reference_pool.h"
#include "platform/tasks/routine.h"

namespace rt {
class Camera;
class Collider;
class RectTransform;
class RenderTexture;
}  // namespace rt

namespace Game {

// Class-wide helpers shared by the game: screen shape, wall-clock time, random picks and hashing.
// Main thread only (they read the screen and the engine's random generator).
class CommonUtility {
public:
    // White with zero alpha: the clear colour of off-screen targets that are blended over white.
    static constexpr rt::Color WhiteClearColor{1, 1, 1, 0};
    // A reusable one-element collider list, for calls that take a list of colliders.
    static inline std::array<rt::Collider*, 1> CacheOneColliderArray{};

    // Wider than a 9:16 portrait (width / height > 0.5625).
    static bool IsWidthScreen();
    // The width fraction of a centred 9:16 column on a wide screen; 1 otherwise.
    static float WidthScreenWidthScale();
    // The safe area is not (approximately) as wide as the screen, or not as high.
    static bool ScreenHaveNotch();

    // On a wide screen, narrows the camera's viewport to a centred full-height 9:16 column; leaves it
    // alone otherwise. Null does nothing.
    static void CameraRectAdapte(rt::Camera* c);
    // The full viewport (0, 0, 1, 1). Null does nothing.
    static void RestoreCameraRect(rt::Camera* c);

    // Where a world point of the level shows on a form: projected through the main game camera to
    // viewport coordinates, through the UI camera to screen pixels, then onto the rectangle's plane in
    // its local space. False when the UI camera's ray through that pixel misses the plane (or there is
    // no UI camera). Throws GameLogicException "场景中没有GameMainCamera" without a main game camera.
    static bool WorldPointToLocalPointInRectangle(rt::RectTransform* rectTransform, const rt::Vector3& worldPosition,
                                                  rt::Vector2& localPoint);

    // Clears the whole render texture's colour and depth to transparent black (ExtensionUtility::SetColor).
    static void Clear(rt::RenderTexture* renderTexture);

    // Whole seconds since 1970-01-01 00:00:00 UTC, rounded down. Reads the system clock unless a
    // fixed start was set, then it is that start plus the engine's unscaled seconds since launch,
    // so a headless run reproduces its save files.
    static double UtcNow();
    // Fixes UtcNow's start (Unix seconds); nullopt goes back to the system clock.
    static void SetUtcStart(std::optional<double> unixSeconds);

    // A uniform draw in [0, 1] greater than 0.5.
    static bool RandomBoolean();
    // h1 * 33, then exclusive-or h2, in 32-bit arithmetic.
    static int CombineHashCodes(int h1, int h2);

    // Forwarders to CoroutineSystem::Get(); without the system they do nothing and StartCoroutine
    // answers a null handle.
    static rt::RoutineHandle StartCoroutine(rt::Routine iEnumerator);
    static void StopCoroutine(const rt::RoutineHandle& iEnumerator);
    static void BindTarget(const rt::RoutineHandle& iEnumerator, rt::GameObject* target);
    static void KillCoroutine(rt::GameObject* target);

    // Fisher-Yates over [startShuffleIndex, size): element i is swapped with j uniform in
    // [i, size - 1], so an element may stay in place. Lists of at most one element, and starts at
    // or past the end, are left as they are.
    template <std::ranges::random_access_range List>
    static void ShuffleArray(List&& array, int startShuffleIndex) {
        const int length = static_cast<int>(std::ranges::size(array));
        if (length <= 1 || startShuffleIndex >= length) return;
        if (startShuffleIndex < 0) throw std::out_of_range("startShuffleIndex");
        auto first = std::ranges::begin(array);
        for (int i = startShuffleIndex; i < length; ++i) {
            std::ranges::iter_swap(first + i, first + rt::Random::Range(i, length));
        }
    }

    // "st", "nd", "rd" for 1, 2, 3; "th" for every other value.
    static std::string_view GetPlaceSuffix(int place);

    // A T from the framework's reference pool, marked as pooled when it is an entity component. It
    // goes back to the pool (cleared) when its last holder lets go.
    template <class T>
    static std::shared_ptr<T> CreateComponentFromReferencePool() {
        T* reference = rt::ReferencePool::Acquire<T>();
        if constexpr (std::is_base_of_v<EntityComponentBase, T>)
            reference->SetIsCreatedFromReferencePool(true);
        return std::shared_ptr<T>(reference, [](T* pooled) { rt::ReferencePool::Release(pooled); });
    }

private:
    friend void ResetCoreForTests();

    static std::optional<double> utcStart;
};

}  // namespace Game
