/*
 * Runs the life of UI forms, from request through load, build, open, update and close to reuse or
 * release. A request waits in loading_ under its serial id until its asset arrives; then its
 * object joins instances_, and its form is listed in open_, openOrder_ and its group, which must
 * change together. Closing takes the form out of those three but leaves the instance, marked
 * unused, for Spawn to hand out again. OpenInstance is the shared path for new and reused
 * instances.
 */
#include "platform/framework/ui_manager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/reference_pool.h"
#include "platform/framework/resource_manager.h"

namespace rt {

UIManager::UIManager() : helper_(std::make_unique<UIFormHelper>()) {}

UIManager::~UIManager() = default;

void UIManager::SetUIFormHelper(std::unique_ptr<UIFormHelper> helper) {
    helper_ = helper != nullptr ? std::move(helper) : std::make_unique<UIFormHelper>();
}

bool UIManager::AddUIGroup(const std::string& uiGroupName, int uiGroupDepth) {
    if (HasUIGroup(uiGroupName)) return false;
    GameObject* helper = GameObject::Create(fmt::format("UI Group - {0}", uiGroupName), transform());
    // Groups are held by pointer and are not removed once added, so the UIGroup pointers kept by
    // pending loads and forms stay valid as this vector grows.
    groups_.push_back(std::make_unique<UIGroup>(uiGroupName, uiGroupDepth, helper));
    return true;
}

UIGroup* UIManager::GetUIGroup(const std::string& uiGroupName) const {
    for (const auto& group : groups_) {
        if (group->Name() == uiGroupName) return group.get();
    }
    return nullptr;
}

UIForm* UIManager::GetUIForm(int serialId) const {
    auto it = open_.find(serialId);
    // The entry holds a weak reference, so a form whose object was destroyed elsewhere also gives
    // null.
    return it != open_.end() ? it->second.Get() : nullptr;
}

int UIManager::PooledInstanceCount() const {
    int count = 0;
    for (const auto& instance : instances_) count += instance->inUse ? 0 : 1;
    return count;
}

int UIManager::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, int /*priority*/,
                          std::any userData) {
    UIGroup* group = GetUIGroup(uiGroupName);
    if (group == nullptr) throw std::logic_error(fmt::format("UI group '{0}' is not exist.", uiGroupName));
    // Each request uses up an id, even one that fails later; the first is 1, which leaves 0 to
    // mean no open form.
    const int serialId = ++serial_;
    if (Instance* instance = Spawn(uiFormAssetName)) {
        // A kept instance opens before this call returns, with a duration of 0 because nothing was
        // loaded.
        OpenInstance(serialId, uiFormAssetName, group, instance, false, 0, userData);
        return serialId;
    }
    ResourceManager* resources = FrameworkComponents::Get<ResourceManager>();
    if (resources == nullptr) throw std::logic_error("You must set resource manager first.");
    // The entry must exist before LoadAsset is called, since the callbacks carry only the serial
    // id and take a missing entry for a cancelled request.
    loading_[serialId] = Loading{uiFormAssetName, group, std::move(userData)};
    WeakRef<UIManager> self(this);
    LoadAssetCallbacks callbacks{
        [self, serialId](const std::string&, Asset* asset, float duration, void*) {
            if (UIManager* manager = self.Get()) {
                manager->OnAssetLoaded(serialId, asset, duration);
            } else if (ResourceManager* owner = FrameworkComponents::Get<ResourceManager>()) {
                // The manager is gone, so the asset's hold is given back here.
                owner->UnloadAsset(asset);
            }
        },
        [self, serialId](const std::string&, LoadResourceStatus, const std::string& errorMessage, void*) {
            if (UIManager* manager = self.Get()) manager->OnAssetFailed(serialId, errorMessage);
        }};
    resources->LoadAsset(uiFormAssetName, ObjectTreeAsset::Type(), std::move(callbacks));
    return serialId;
}

void UIManager::OnAssetLoaded(int serialId, Asset* asset, float duration) {
    ResourceManager* resources = FrameworkComponents::Get<ResourceManager>();
    auto it = loading_.find(serialId);
    if (it == loading_.end()) {  // closed while loading
        if (resources != nullptr) resources->UnloadAsset(asset);
        return;
    }
    // Moved out before the erase destroys the entry, as both the failure report and the open still
    // need its contents.
    Loading loading = std::move(it->second);
    loading_.erase(it);
    GameObject* object = nullptr;
    try {
        object = helper_->InstantiateUIForm(*asset, gameObject()->scene());
    } catch (const std::exception& error) {
        // No Instance owns the asset yet, so ReleaseInstance cannot give it back and it is done
        // directly.
        if (resources != nullptr) resources->UnloadAsset(asset);
        Fail(serialId, loading.assetName, loading.group, error.what(), loading.userData);
        return;
    }
    // From here the Instance owns the hold on the asset. It is allocated on its own so that its
    // address stays valid if opening this form causes further instances to be added.
    instances_.push_back(std::make_unique<Instance>(Instance{object, asset, loading.assetName, true}));
    OpenInstance(serialId, loading.assetName, loading.group, instances_.back().get(), true, duration,
                 loading.userData);
}

void UIManager::OnAssetFailed(int serialId, const std::string& errorMessage) {
    auto it = loading_.find(serialId);
    if (it == loading_.end()) return;
    Loading loading = std::move(it->second);
    loading_.erase(it);
    Fail(serialId, loading.assetName, loading.group, errorMessage, loading.userData);
}

void UIManager::OpenInstance(int serialId, const std::string& assetName, UIGroup* group, Instance* instance,
                             bool isNewInstance, float duration, const std::any& userData) {
    UIForm* form = nullptr;
    try {
        form = helper_->CreateUIForm(instance->object.Get(), group, userData);
        if (form == nullptr) throw std::logic_error("Can not create UI form in UI form helper.");
        form->OnInit(serialId, assetName, group, isNewInstance, userData);
        // Registered before OnOpen, so code run from that hook can already find the form by its
        // id.
        open_[serialId] = form;
        openOrder_.push_back(serialId);
        group->AddUIForm(form);
        form->OnOpen(userData);
        group->Refresh();
    } catch (const std::exception& error) {
        // The erase count tells how far the open got: 0 means the throw came before registration,
        // so neither the order list nor the group holds the form.
        if (open_.erase(serialId) > 0) {
            std::erase(openOrder_, serialId);
            group->RemoveUIForm(form);
        }
        if (isNewInstance) {  // a build that cannot open is not kept for reuse
            // Must come before the erase, which frees the Instance being released.
            ReleaseInstance(*instance);
            std::erase_if(instances_, [instance](const auto& kept) { return kept.get() == instance; });
        } else {
            // A reused instance has opened before, so it goes back to the pool and a later request
            // can try it again.
            instance->inUse = false;
        }
        Fail(serialId, assetName, group, error.what(), userData);
        return;
    }
    Fire(OpenUIFormSuccessEventArgs::Create(form, duration, userData));
}

void UIManager::Fail(int serialId, const std::string& assetName, UIGroup* group, const std::string& errorMessage,
                     const std::any& userData) {
    Fire(OpenUIFormFailureEventArgs::Create(serialId, assetName, group->Name(), errorMessage, userData));
}

void UIManager::CloseUIForm(int serialId, const std::any& userData) {
    // Erasing the entry is the whole cancellation, and no success or failure event follows.
    if (loading_.erase(serialId) > 0) return;  // the asset is given back when it arrives
    UIForm* form = GetUIForm(serialId);
    if (form == nullptr) throw std::logic_error(fmt::format("Can not find UI form '{0}'.", serialId));
    CloseUIForm(form, userData);
}

void UIManager::CloseUIForm(UIForm* uiForm, const std::any& userData) {
    if (uiForm == nullptr) throw std::logic_error("UI form is invalid.");
    const int serialId = uiForm->SerialId();
    // A recycled form has id 0, which is never issued, so closing it twice throws here. Comparing
    // pointers also refuses another manager's form that happens to have the same id.
    if (GetUIForm(serialId) != uiForm) throw std::logic_error(fmt::format("Can not find UI form '{0}'.", serialId));
    // Unregistered before the hooks run, so an attempt to close the same form from its own OnClose
    // throws instead of recursing.
    open_.erase(serialId);
    std::erase(openOrder_, serialId);
    UIGroup* group = uiForm->GetUIGroup();
    group->RemoveUIForm(uiForm);
    uiForm->OnClose(false, userData);
    group->Refresh();
    uiForm->OnRecycle();
    // Freed last, so a hook that opens the same asset during this close cannot be handed the
    // instance still being closed.
    if (Instance* instance = InstanceOf(uiForm->gameObject())) instance->inUse = false;
}

UIManager::Instance* UIManager::Spawn(const std::string& assetName) {
    for (auto& instance : instances_) {
        // Instances whose object was destroyed elsewhere are passed over, as there is nothing left
        // to show.
        if (!instance->inUse && instance->assetName == assetName && instance->object.Get() != nullptr) {
            instance->inUse = true;
            return instance.get();
        }
    }
    return nullptr;
}

UIManager::Instance* UIManager::InstanceOf(const GameObject* object) {
    for (auto& instance : instances_) {
        if (instance->object.Get() == object) return instance.get();
    }
    return nullptr;
}

// Takes over the event, which goes back to the pool at once when no event manager exists.
void UIManager::Fire(GameEventArgs* e) {
    if (EventManager* events = FrameworkComponents::Get<EventManager>()) {
        events->Fire(this, e);
    } else {
        ReferencePool::Release(e);
    }
}

void UIManager::ReleaseInstance(Instance& instance) {
    // The object may already be gone, but the asset's hold is still given back.
    if (GameObject* object = instance.object.Get()) helper_->ReleaseUIForm(object);
    if (ResourceManager* resources = FrameworkComponents::Get<ResourceManager>()) resources->UnloadAsset(instance.asset);
}

void UIManager::UpdateForms() {
    const float elapseSeconds = Time::deltaTime();
    const float realElapseSeconds = Time::unscaledDeltaTime();
    // A snapshot: forms may open and close forms while they update.
    updateSnapshot_.assign(openOrder_.begin(), openOrder_.end());
    for (int serialId : updateSnapshot_) {
        // Looked up again at each step: with 1, 2 and 3 in the snapshot, form 2 is skipped if form
        // 1 closes it, and a form opened meanwhile waits for the next frame.
        if (UIForm* form = GetUIForm(serialId)) form->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

void UIManager::OnEnable() {
    if (Engine* engine = Engine::Current())
        updateHook_ = engine->AddHook(FramePhase::AfterUpdate, "UIManager.Update", [this] { UpdateForms(); },
                                      static_cast<int>(ManagerUpdateOrder::UIForms));
}

void UIManager::OnDisable() {
    // An id of 0 stands for no hook, and the reset below keeps a second disable from removing the
    // same hook again.
    if (Engine* engine = Engine::Current(); engine != nullptr && updateHook_ != 0) engine->RemoveHook(updateHook_);
    updateHook_ = 0;
}

// Open logics see a shutdown close; every instance, open or kept, is released.
void UIManager::OnDestroy() {
    for (int serialId : openOrder_) {
        if (UIForm* form = GetUIForm(serialId)) form->OnClose(true, {});
    }
    open_.clear();
    openOrder_.clear();
    // Assets that arrive later find no entry and are given back rather than built.
    loading_.clear();
    // Runs after the shutdown closes, so the logics still had their objects and assets in OnClose.
    for (auto& instance : instances_) ReleaseInstance(*instance);
    instances_.clear();
    FrameworkComponent::OnDestroy();
}

}  // namespace rt
