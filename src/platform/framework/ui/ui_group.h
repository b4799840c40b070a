#pragma once

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace rt {

class UIForm;

// A named layer of forms with a depth (higher groups stack above lower ones). The group's forms stack
// in open order, the last opened on top; after every change each form is told the group's depth and
// its own depth in the group (1 at the bottom). New form instances are parented under the group's
// helper object.
class UIGroup {
public:
    UIGroup(std::string name, int depth, GameObject* helper);

    const std::string& Name() const { return name_; }
    int Depth() const { return depth_; }
    // Re-stacks every form of the group.
    void SetDepth(int depth);
    GameObject* Helper() const { return helper_.Get(); }

    int UIFormCount() const { return static_cast<int>(forms_.size()); }
    // Bottom first.
    const std::vector<UIForm*>& UIForms() const { return forms_; }
    bool HasUIForm(const UIForm* uiForm) const;

    // On top.
    void AddUIForm(UIForm* uiForm);
    void RemoveUIForm(UIForm* uiForm);
    // Tells every form its depths, bottom first.
    void Refresh();

private:
    std::string name_;
    int depth_;
    WeakRef<GameObject> helper_;
    std::vector<UIForm*> forms_;
};

}  // namespace rt
