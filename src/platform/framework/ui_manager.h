#pragma once

#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_loop.h"
#include "platform/engine/object.h"
#include "platform/framework/framework_component.h"
#include "platform/framework/ui/ui_form.h"
#include "platform/framework/ui/ui_form_events.h"
#include "platform/framework/ui/ui_form_helper.h"
#include "platform/framework/ui/ui_form_logic.h"
#include "platform/framework/ui/ui_group.h"

namespace rt {

class Asset;
class GameObject;

// The framework's UI form manager: opens forms from prefab assets into named groups with depths.
//  - Open: a closed instance of the same asset kept by the manager is reused at once (no load, no new
//    OnInit); otherwise the asset is loaded through the resource manager as an ObjectTreeAsset (a later
//    frame) and built by the form helper. Then the shell's OnInit (new instances), the form goes on top
//    of its group, the shell's OnOpen, the group is re-stacked (OnDepthChanged), and
//    OpenUIFormSuccessEventArgs is queued on the event manager; a load or build that fails queues
//    OpenUIFormFailureEventArgs instead. `priority` is the load priority; loads complete in request
//    order, so it orders nothing yet.
//  - Close: the shell's OnClose and OnRecycle, the group is re-stacked, and the instance is kept for
//    the next open of the same asset. Closing a form still loading cancels the load.
//  - Once a frame, in the framework managers' phase (FramePhase::AfterUpdate) after the entity logics
//    and ahead of the event dispatch, each open form is updated in open order.
// Serial ids are the manager's, counting up from 1. Errors are std::logic_error. Main thread only.
class UIManager : public FrameworkComponent {
public:
    UIManager();
    ~UIManager() override;

    // Null restores the default helper.
    void SetUIFormHelper(std::unique_ptr<UIFormHelper> helper);
    UIFormHelper* GetUIFormHelper() const { return helper_.get(); }

    // False when a group of that name exists already. The group's helper object is made under the
    // manager's object.
    bool AddUIGroup(const std::string& uiGroupName, int uiGroupDepth);
    bool HasUIGroup(const std::string& uiGroupName) const { return GetUIGroup(uiGroupName) != nullptr; }
    UIGroup* GetUIGroup(const std::string& uiGroupName) const;
    int UIGroupCount() const { return static_cast<int>(groups_.size()); }

    // The open form with that serial id, or null.
    UIForm* GetUIForm(int serialId) const;
    bool IsLoadingUIForm(int serialId) const { return loading_.contains(serialId); }
    int UIFormCount() const { return static_cast<int>(openOrder_.size()); }
    // Closed instances kept for reuse.
    int PooledInstanceCount() const;

    // Returns the serial id of the request. Throws for an unknown group.
    int OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, int priority,
                   std::any userData = {});
    // Closes an open form or cancels a load; throws for an id that is neither.
    void CloseUIForm(int serialId, const std::any& userData = {});
    // Throws for a form that is not open here.
    void CloseUIForm(UIForm* uiForm, const std::any& userData = {});

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Instance {
        WeakRef<GameObject> object;
        Asset* asset = nullptr;  // one hold of it until the instance is released
        std::string assetName;
        bool inUse = false;
    };
    struct Loading {
        std::string assetName;
        UIGroup* group = nullptr;
        std::any userData;
    };

    void OnAssetLoaded(int serialId, Asset* asset, float duration);
    void OnAssetFailed(int serialId, const std::string& errorMessage);
    void OpenInstance(int serialId, const std::string& assetName, UIGroup* group, Instance* instance,
                      bool isNewInstance, float duration, const std::any& userData);
    void Fail(int serialId, const std::string& assetName, UIGroup* group, const std::string& errorMessage,
              const std::any& userData);
    Instance* Spawn(const std::string& assetName);
    Instance* InstanceOf(const GameObject* object);
    void Fire(GameEventArgs* e);
    void ReleaseInstance(Instance& instance);
    // The engine hook's work; not the component Update, which would run every form a second time.
    void UpdateForms();

    std::unique_ptr<UIFormHelper> helper_;
    std::vector<std::unique_ptr<UIGroup>> groups_;
    std::vector<std::unique_ptr<Instance>> instances_;
    std::unordered_map<int, WeakRef<UIForm>> open_;
    std::vector<int> openOrder_;       // ids of open_ in open order
    std::vector<int> updateSnapshot_;  // reused by UpdateForms
    std::unordered_map<int, Loading> loading_;
    int serial_ = 0;
    Engine::HookId updateHook_ = 0;
};

}  // namespace rt
