/*
 * Supplies the out-of-line half of a set of helpers for the scene hierarchy, entities, UI
 * graphics, colliders, render textures and particle systems. GetHierarchyNames and
 * FindChildByHierarchyNames work as a pair: the first records the route from a node down to a
 * target, the second follows such a route under another parent. The helpers that take a list of
 * objects skip its null entries, so a list may have unfilled slots. No helper here keeps state of
 * its own between calls.
 */
#include "core/extension_utility.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "entity/entity_utility.h"
#include "platform/physics/collider.h"
#include "platform/rendering/particle_system.h"
#include "platform/rendering/render_passes.h"
#include "platform/rendering/render_pipeline.h"
#include "platform/rendering/render_texture.h"
#include "platform/ui/graphic.h"

namespace Game {

int ExtensionUtility::Random(const RangeInt& rangeInt) {
    // The distribution requires min <= max, so an empty or reversed range is answered here,
    // without advancing the generator: {5, 2} gives 5.
    if (rangeInt.max <= rangeInt.min) return rangeInt.min;
    // Drawn inclusively from the engine's generator; max + 1 could overflow.
    return std::uniform_int_distribution<int>(rangeInt.min, rangeInt.max)(rt::Random::generator());
}

std::string ExtensionUtility::PathInScene(const rt::GameObject* gameObject) {
    if (gameObject == nullptr) return "null game object";
    // Parents are reachable only upwards, so the chain is gathered leaf first and read backwards
    // below to put the root first.
    std::vector<const rt::Transform*> chain;
    for (const rt::Transform* t = gameObject->transform(); t != nullptr; t = t->parent()) chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += (*it)->gameObject()->name();
        path += '/';
    }
    return path;
}

std::vector<std::string> ExtensionUtility::GetHierarchyNames(const rt::Transform* target,
                                                             const rt::Transform* stopNode) {
    std::vector<std::string> names;
    // stopNode itself is left out. For Level/Route/Stop with Level as stopNode the result is
    // {"Route", "Stop"}, which FindChildByHierarchyNames can follow from Level.
    for (const rt::Transform* t = target; t != nullptr && t != stopNode; t = t->parent()) {
        names.push_back(t->gameObject()->name());
    }
    std::reverse(names.begin(), names.end());
    return names;
}

rt::Transform* ExtensionUtility::FindChildByHierarchyNames(rt::Transform* parent,
                                                           std::span<const std::string> hierarchyNames) {
    if (parent == nullptr || hierarchyNames.empty()) return nullptr;
    rt::Transform* current = parent;
    // Each step commits to the first child of that name and never backtracks. If two children are
    // called A and only the second holds a B, {"A", "B"} gives null.
    for (const std::string& name : hierarchyNames) {
        const auto& children = current->children();
        auto it = std::find_if(children.begin(), children.end(), [&](const rt::Transform* child) {
            return child->gameObject()->name() == name;
        });
        if (it == children.end()) return nullptr;
        current = *it;
    }
    return current;
}

rt::Transform* ExtensionUtility::CreateHierarchy(rt::Transform* root, std::string_view hierarchyPath) {
    if (root == nullptr) return nullptr;
    rt::Transform* current = root;
    // Every piece creates a new object, even where a child of that name already exists. "A/B" puts
    // A under the root and B under A, and B's transform is returned.
    for (auto part : std::views::split(hierarchyPath, '/')) {
        rt::GameObject* child = rt::GameObject::Create(std::string(part.begin(), part.end()), current);
        current = child->transform();
        ResetTransformLocal(current);
    }
    return current;
}

void ExtensionUtility::ResetTransformLocal(rt::Transform* transform, bool ignorePosition, bool ignoreRotation,
                                           bool ignoreScale) {
    if (transform == nullptr) return;
    if (!ignorePosition) transform->SetLocalPosition(rt::Vec3::zero);
    if (!ignoreRotation) transform->SetLocalRotation(rt::IdentityRotation());
    if (!ignoreScale) transform->SetLocalScale(rt::Vec3::one);
}

void ExtensionUtility::AlignTransforms(rt::Transform* from, const rt::Transform* target) {
    if (from == nullptr || target == nullptr) return;
    // Position and rotation only: the scale and the parent of `from` stay as they were.
    from->SetPositionAndRotation(target->position(), target->rotation());
}

void ExtensionUtility::SetActive(std::span<rt::GameObject* const> gameObjects, bool isActive) {
    for (rt::GameObject* gameObject : gameObjects) {
        if (gameObject != nullptr) gameObject->SetActive(isActive);
    }
}

void ExtensionUtility::Hide(GameEntityLogic* entityLogic) {
    if (entityLogic != nullptr) EntityUtility::HideEntity(entityLogic);
}

void ExtensionUtility::SetAlpha(rt::Graphic* graphic, float a) {
    if (graphic == nullptr) return;
    // The colour is edited as a local copy, so it must be written back through SetColor to take
    // effect.
    rt::Color color = graphic->color();
    color.a = a;
    graphic->SetColor(color);
}

void ExtensionUtility::SetEnable(std::span<rt::Collider* const> colliders, bool isEnable) {
    for (rt::Collider* collider : colliders) {
        if (collider != nullptr) collider->SetEnabled(isEnable);
    }
}

rt::Vector3 ExtensionUtility::GetAverageCenterPosition(std::span<rt::Collider* const> colliders) {
    rt::Vector3 sum{0, 0, 0};
    int count = 0;
    for (const rt::Collider* collider : colliders) {
        // Null entries count neither in the sum nor in the divisor: centres at x = 0 and x = 4
        // plus one null average to 2.
        if (collider == nullptr) continue;
        sum += collider->bounds().center;
        ++count;
    }
    // Checked before the division, which would otherwise divide by zero for an empty or all-null
    // list.
    if (count == 0) throw std::invalid_argument("colliders");
    return sum / static_cast<float>(count);
}

void ExtensionUtility::SetColor(rt::RenderTexture* renderTexture, const rt::Color& c) {
    rt::RenderPipeline* pipeline = rt::RenderPipeline::Get();
    // Create comes last in the test, so a texture is not created when there is no pipeline to
    // clear it with.
    if (renderTexture == nullptr || pipeline == nullptr || !renderTexture->Create()) return;
    rt::RenderTargetIdentifier target;
    target.texture = renderTexture;
    rt::CommandBuffer* buffer = rt::CommandBufferPool::Get("ClearRenderTexture");
    buffer->ClearRenderTarget(target, c);
    rt::RenderContext context(pipeline->backend());
    // Runs the clear on the backend now rather than leaving it for the pipeline's next frame.
    context.ExecuteCommandBuffer(*buffer);
    // The buffer belongs to the pool and may be handed out again from here on, so it goes back
    // only after execution.
    rt::CommandBufferPool::Release(buffer);
}

void ExtensionUtility::Play(std::span<rt::ParticleSystem* const> fxs) {
    for (rt::ParticleSystem* fx : fxs) {
        if (fx != nullptr) fx->Play(true);
    }
}

void ExtensionUtility::Stop(std::span<rt::ParticleSystem* const> fxs) {
    for (rt::ParticleSystem* fx : fxs) {
        if (fx != nullptr) fx->Stop(true, rt::ParticleSystemStopBehavior::StopEmitting);
    }
}

void ExtensionUtility::StopAndClear(std::span<rt::ParticleSystem* const> fxs) {
    for (rt::ParticleSystem* fx : fxs) {
        if (fx != nullptr) fx->Stop(true, rt::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

void ExtensionUtility::DisablePlayOnAwake(std::span<rt::ParticleSystem* const> fxs) {
    for (rt::ParticleSystem* fx : fxs) {
        if (fx != nullptr) fx->SetPlayOnAwake(false);
    }
}

}  // namespace Game
