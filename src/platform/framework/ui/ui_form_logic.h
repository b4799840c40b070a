#pragma once

#include <any>
#include <string>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace rt {

class UIForm;

// Base of a form's logic: a component on the form's root object, driven by the UI manager through
// the form's shell (UIForm), never by the engine's own Update. Hooks, main thread only:
//   OnInit          once per new instance, after the shell has stored its serial id and group
//   OnOpen          each time the form is shown (default: available and visible)
//   OnUpdate        every frame while open, in the framework managers' phase (FramePhase::AfterUpdate)
//   OnDepthChanged  whenever the form's group depth or its depth in the group may have changed
//   OnClose         when closed (isShutdown false) or when the manager goes away (true)
//   OnRecycle       when a closed instance goes back to the manager's pool
// `userData` is the open request's own user data.
class UIFormLogic : public Component {
public:
    // `name` names a logic that lives on no object (tests); otherwise its object's name is used.
    explicit UIFormLogic(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_.empty() && gameObject() != nullptr ? name() : name_; }
    // True from OnOpen until OnClose.
    bool Available() const { return available_; }
    // Whether the form's object is active.
    bool Visible() const;
    void SetVisible(bool visible);
    // The shell on the same object (set at OnInit; null before).
    UIForm* GetUIForm() const { return uiForm_; }
    // The object's transform, cached at OnInit (null before).
    Transform* CachedTransform() const { return cachedTransform_; }

    virtual void OnInit(const std::any& userData);
    virtual void OnRecycle() {}
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const std::any& /*userData*/) {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    // Default: nothing (the form decides how depth shows).
    virtual void OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}
    virtual void InternalSetVisible(bool visible);

protected:
    void SetAvailable(bool available) { available_ = available; }
    void SetUIForm(UIForm* uiForm) { uiForm_ = uiForm; }
    void CacheTransform();

private:
    std::string name_;
    bool available_ = false;
    UIForm* uiForm_ = nullptr;
    Transform* cachedTransform_ = nullptr;
};

}  // namespace rt
