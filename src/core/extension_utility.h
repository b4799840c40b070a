#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/range.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"

namespace rt {
class Collider;
class Graphic;
class ParticleSystem;
class RenderTexture;
}  // namespace rt

namespace Game {

class GameEntityLogic;

// Class-wide helpers over lists, times and the scene hierarchy. An absent (null) object argument
// does nothing or answers absent. Main thread only; randomness comes from the engine's generator.
class ExtensionUtility {
public:
    // Whole seconds since 1970-01-01 00:00:00 UTC, rounded down. System-clock time points are UTC.
    template <class Duration>
    static double ConvertToUnixTimestamp(std::chrono::sys_time<Duration> dt) {
        return static_cast<double>(std::chrono::floor<std::chrono::seconds>(dt).time_since_epoch().count());
    }

    // Draws partners for the first n positions, n = size, or min(size, shuffleCount) when
    // shuffleCount >= 0: element i (i = 0 .. n - 2) is swapped with j uniform in [i + 1, size - 1].
    // Unlike CommonUtility::ShuffleArray a drawn position never keeps its element, and partners
    // come from the whole list, not just the first n.
    template <std::ranges::random_access_range List>
    static void Shuffle(List&& list, int shuffleCount = -1) {
        const int length = static_cast<int>(std::ranges::size(list));
        const int n = shuffleCount >= 0 ? std::min(length, shuffleCount) : length;
        auto first = std::ranges::begin(list);
        for (int i = 0; i < n - 1; ++i) {
            std::ranges::iter_swap(first + i, first + rt::Random::Range(i + 1, length));
        }
    }

    // A uniformly random element; absent for an empty list (null for a list of pointers).
    template <std::ranges::random_access_range List>
    static auto RandomElement(const List& list) {
        using Element = std::ranges::range_value_t<List>;
        using Result = std::conditional_t<std::is_pointer_v<Element>, Element, std::optional<Element>>;
        const int length = static_cast<int>(std::ranges::size(list));
        if (length == 0) return Result{};
        return Result{std::ranges::begin(list)[rt::Random::Range(0, length)]};
    }

    // A uniform integer in [min, max], both ends included; min when max <= min.
    static int Random(const RangeInt& rangeInt);

    // The first T on the start's ancestors, nearest first; the start itself is not searched.
    template <class T>
    static T* FindComponentThroughParent(const rt::Transform* startTransform) {
        if (startTransform == nullptr) return nullptr;
        for (const rt::Transform* t = startTransform->parent(); t != nullptr; t = t->parent()) {
            if (T* match = t->gameObject()->GetComponent<T>()) return match;
        }
        return nullptr;
    }

    // The names from the root down to the object, each followed by "/" ("Level/Route/Stop/");
    // "null game object" for null.
    static std::string PathInScene(const rt::GameObject* gameObject);
    // The names from the node below `stopNode` down to `target`, root-most first; without
    // `stopNode` among the ancestors, from the root. Empty for a null target or target == stopNode.
    static std::vector<std::string> GetHierarchyNames(const rt::Transform* target,
                                                      const rt::Transform* stopNode);
    // Follows the names as successive direct children (the first child of each name). Null if a
    // step fails, or for a null parent or no names.
    static rt::Transform* FindChildByHierarchyNames(rt::Transform* parent,
                                                    std::span<const std::string> hierarchyNames);
    // One new child per "/"-separated name, each under the previous one, at local identity. Returns
    // the deepest one; null for a null root.
    static rt::Transform* CreateHierarchy(rt::Transform* root, std::string_view hierarchyPath);

    // Local position 0, local rotation identity, local scale 1, each unless ignored.
    static void ResetTransformLocal(rt::Transform* transform, bool ignorePosition = false,
                                    bool ignoreRotation = false, bool ignoreScale = false);
    // Copies the target's world position and rotation onto `from`.
    static void AlignTransforms(rt::Transform* from, const rt::Transform* target);

    // Component-wise product.
    static rt::Vector3 ChannelMultiply(const rt::Vector3& a, const rt::Vector3& b) { return a * b; }

    // Activates or deactivates each present object.
    static void SetActive(std::span<rt::GameObject* const> gameObjects, bool isActive);

    // Clears the whole render texture's colour and depth to `c` on the installed pipeline's device, at
    // once; the target bound before stays bound. A texture not created yet is created first. A null
    // texture, or no pipeline installed, does nothing.
    static void SetColor(rt::RenderTexture* renderTexture, const rt::Color& c);

    // Each present system and those of its children: start playing / stop emitting and let the live
    // particles finish / stop and remove the live particles / no automatic start when created.
    static void Play(std::span<rt::ParticleSystem* const> fxs);
    static void Stop(std::span<rt::ParticleSystem* const> fxs);
    static void StopAndClear(std::span<rt::ParticleSystem* const> fxs);
    static void DisablePlayOnAwake(std::span<rt::ParticleSystem* const> fxs);
    // Hides the entity through the entity system; null does nothing.
    static void Hide(GameEntityLogic* entityLogic);

    // Enables or disables each present collider.
    static void SetEnable(std::span<rt::Collider* const> colliders, bool isEnable);
    // Keeps the UI graphic's colour and replaces its alpha. Null does nothing.
    static void SetAlpha(rt::Graphic* graphic, float a);
    // The mean of the present colliders' world bounding-box centres. A list with no collider has no
    // mean: std::invalid_argument naming "colliders" (the stand-in for an absent list).
    static rt::Vector3 GetAverageCenterPosition(std::span<rt::Collider* const> colliders);
};

}  // namespace Game
