#pragma once

#include <any>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace rt {

class Asset;
class UIForm;
class UIGroup;

// How the UI manager turns a loaded form asset into a form. The default builds the prefab tree
// (ObjectTreeAsset) with Instantiate and gives the object a plain UIForm shell; a game swaps in its
// own helper to choose its shell.
class UIFormHelper {
public:
    virtual ~UIFormHelper() = default;

    // Builds an instance of the asset in `scene`. Throws when the asset cannot be built.
    virtual GameObject* InstantiateUIForm(const Asset& uiFormAsset, Scene* scene);
    // Parents the instance under the group's helper object and returns its shell, adding one if the
    // object has none; null when there is no instance.
    virtual UIForm* CreateUIForm(GameObject* uiFormInstance, UIGroup* uiGroup, const std::any& userData);
    // Destroys an instance (at the end of the frame).
    virtual void ReleaseUIForm(GameObject* uiFormInstance);
};

}  // namespace rt
