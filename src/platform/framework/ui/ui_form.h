#pragma once

#include <any>
#include <string>

#include "platform/engine/component.h"

namespace rt {

class UIFormLogic;
class UIGroup;

// The form shell: a component on a form instance's root through which the UI manager knows the form
// (serial id, asset, group, depth in the group) and drives its logic. Owned by its object; the
// manager owns the object. Subclasses change how the shell passes the manager's steps on (the game's
// shell leaves the open step to its UI system).
class UIForm : public Component {
public:
    // Positive while open; 0 once recycled.
    int SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return assetName_; }
    UIGroup* GetUIGroup() const { return group_; }
    // 1 for the bottom form of its group, the group's form count for the top one.
    int DepthInUIGroup() const { return depthInUIGroup_; }
    UIFormLogic* Logic() const { return logic_; }

    // Stores the id and asset name; a new instance also stores its group and finds its logic (the
    // UIFormLogic on this object), then initialises it. A reused instance keeps its logic. Throws
    // std::logic_error when the object has no logic.
    virtual void OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup, bool isNewInstance,
                        const std::any& userData);
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    // The logic's recycle step, then the id goes back to 0.
    virtual void OnRecycle();
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    // Stores the depth in the group, then tells the logic.
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

private:
    int serialId_ = 0;
    std::string assetName_;
    UIGroup* group_ = nullptr;
    int depthInUIGroup_ = 0;
    UIFormLogic* logic_ = nullptr;
};

}  // namespace rt
