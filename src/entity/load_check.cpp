/*
 * Walks an object tree, parent before children, and throws a load error at the first layer or
 * scale out of range. The error text names the file, the object's path and the field, so the bad
 * value can be found in the asset. A name test and a way to report a message without throwing at
 * the caller complete the set.
 */
#include "entity/load_check.h"

#include <fmt/format.h>

#include <exception>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics_layers.h"
#include "platform/tasks/task.h"

namespace Game {

namespace {

// Fails at once; forgotten, it hands its error to the unobserved-error handler.
rt::Task<> Raise(std::exception_ptr error) {
    std::rethrow_exception(error);
    // Never reached, but it makes this function a coroutine, so the throw ends up in the returned
    // task instead of leaving the call.
    co_return;
}

void CheckObject(const rt::GameObject& object, const rt::GameObject& root, std::string_view file) {
    if (object.layer() < 0 || object.layer() >= rt::kLayerCount) {
        throw LoadCheck::Fault(
            file, LoadCheck::ObjectPath(object, &root), "", "layer",
            fmt::format("{0} is not a layer from 0 to {1}", object.layer(), rt::kLayerCount - 1));
    }
    const rt::Vector3 scale = object.transform()->localScale();
    // Negated so that a NaN axis fails too, which a test for values of 0 or less would let
    // through.
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) {
        throw LoadCheck::Fault(
            file, LoadCheck::ObjectPath(object, &root), "", "scale",
            fmt::format("[{0}, {1}, {2}] is not above 0 on every axis", scale.x, scale.y, scale.z));
    }
}

void CheckTree(const rt::GameObject& object, const rt::GameObject& root, std::string_view file) {
    CheckObject(object, root, file);
    const rt::Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i)
        CheckTree(*transform->GetChild(i)->gameObject(), root, file);
}

}  // namespace

std::string LoadCheck::ObjectPath(const rt::GameObject& object, const rt::GameObject* root) {
    std::string path = object.name();
    const rt::Transform* top = root != nullptr ? root->transform() : nullptr;
    // Prepends parent names up to and including the root: Door under Body under Bus gives
    // "Bus/Body/Door". With a null root the climb ends at the topmost object.
    for (const rt::Transform* t = object.transform(); t != top && t->parent() != nullptr; t = t->parent())
        path = t->parent()->gameObject()->name() + "/" + path;
    return path;
}

rt::SceneLoadError LoadCheck::Fault(std::string_view file, std::string_view objectPath,
                                    std::string_view component, std::string_view field,
                                    std::string_view problem) {
    // Without a component the text reads like "Bus01: object 'Bus/Body': field 'scale': [1, 0, 1]
    // is not above 0 on every axis".
    const std::string where = component.empty()
                                  ? fmt::format("object '{0}'", objectPath)
                                  : fmt::format("object '{0}' component {1}", objectPath, component);
    return rt::SceneLoadError(fmt::format("{0}: {1}: field '{2}': {3}", file, where, field, problem));
}

void LoadCheck::CheckObjectTree(const rt::GameObject& root, std::string_view file) {
    CheckTree(root, root, file);
}

// Accepts a single path segment: "Bus01" passes, "Bus/Bus01" does not.
bool LoadCheck::IsAssetName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

void LoadCheck::ReportUnobserved(const std::string& message) {
    Raise(std::make_exception_ptr(rt::SceneLoadError(message))).Forget();
}

}  // namespace Game
