/*
 * Opens and closes UI forms by type and tracks each one from load to close. OpenForm puts the type
 * in the opening set and hands a pooled OpenFormData to the UI manager. That record comes back as
 * userData in the success or failure event, whose handler takes the type out of the set and
 * returns the record to the pool. Success also enters the form in the opened map, which GetForm,
 * CloseForm and the depth sort read. A queued request stays at the front of the queue while its
 * form is shown, and CloseForm pops it before starting the next.
 */
#include "ui/ui_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "camera/ui_camera.h"
#include "core/events/on_form_closed_event_args.h"
#include "core/events/on_form_opened_event_args.h"
#include "core/framework.h"
#include "core/game_logic_exception.h"
#include "data/asset_path_utility.h"
#include "platform/framework/ui_manager.h"
#include "platform/tasks/frame_waits.h"
#include "platform/ui/canvas.h"
#include "ui/game_ui_form_logic.h"
#include "ui/open_form_data.h"
#include "ui/ui_config.h"

namespace Game {

namespace {

// Every form load is requested with this one priority.
constexpr int kFormLoadPriority = 2;

rt::EventManager& RequireEvents() {
    rt::EventManager* events = Framework::EventComponent();
    if (events == nullptr) throw GameLogicException("UISystem needs the framework's event manager");
    return *events;
}

}  // namespace

// Throws when the event manager is missing. Both subscriptions hold this object's address, so
// OnDisable has to remove them before the system goes away.
UISystem::UISystem(CreateKey key) : GameSystem(key) {
    rt::EventManager& events = RequireEvents();
    events.Subscribe(rt::OpenUIFormSuccessEventArgs::EventId(),
                     rt::EventHandler::Bind(this, &UISystem::OnOpenUiFormSuccess));
    events.Subscribe(rt::OpenUIFormFailureEventArgs::EventId(),
                     rt::EventHandler::Bind(this, &UISystem::OnOpenUiFormFailure));
}

void UISystem::OnDisable() {
    GameSystem::OnDisable();
    // Asks the framework directly instead of through RequireEvents, so that a shutdown without an
    // event manager does not throw. The event and method pairs must match those of the
    // constructor.
    if (rt::EventManager* events = Framework::EventComponent()) {
        events->Unsubscribe(rt::OpenUIFormSuccessEventArgs::EventId(),
                            rt::EventHandler::Bind(this, &UISystem::OnOpenUiFormSuccess));
        events->Unsubscribe(rt::OpenUIFormFailureEventArgs::EventId(),
                            rt::EventHandler::Bind(this, &UISystem::OnOpenUiFormFailure));
    }
}

bool UISystem::IsFormOpenedOrOpening(int formType) const {
    return openedUiFormDic.contains(formType) || openingFormTypeSet.contains(formType);
}

GameUIFormLogic* UISystem::GetForm(int formType) const {
    auto it = openedUiFormDic.find(formType);
    return it != openedUiFormDic.end() ? it->second : nullptr;
}

void UISystem::OpenForm(int formType, OpenCallback onOpenComplete, std::any userData) {
    std::string assetName;
    int depth = 0;
    if (IsFormOpenedOrOpening(formType)) {
        // Looked up only to name the asset in the message.
        UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
        throw GameLogicException("重复打开UI界面： " + assetName);
    }
    if (!UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth))
        throw GameLogicException(fmt::format("无法打开UI: {0}", formType));
    rt::UIManager* ui = Framework::UiComponent();
    if (ui == nullptr) throw GameLogicException("UISystem needs the framework's UI manager");

    // Marked before the manager is called, so a second request for the same type is refused while
    // the first still loads.
    openingFormTypeSet.insert(formType);
    auto* data = rt::ReferencePool::Acquire<OpenFormData>();
    data->formType = formType;
    data->openUserData = std::move(userData);
    data->onComplete = std::move(onOpenComplete);
    try {
        // The depth, written as text, is the name of the UI group the form goes into.
        ui->OpenUIForm(AssetPathUtility::GetUIFormAssetPath(assetName), std::to_string(depth), kFormLoadPriority,
                       data);
    } catch (...) {
        // Undoes the mark and returns the record, since no event will do it; otherwise the type
        // would count as opening and refuse later opens.
        openingFormTypeSet.erase(formType);
        rt::ReferencePool::Release(data);
        throw;
    }
}

void UISystem::OnOpenUiFormSuccess(void* /*sender*/, rt::GameEventArgs& e) {
    auto& args = static_cast<rt::OpenUIFormSuccessEventArgs&>(e);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, which is how
    // foreign forms are told apart.
    auto* const* held = std::any_cast<OpenFormData*>(&args.userData);
    if (held == nullptr) return;  // opened outside this system
    OpenFormData* data = *held;
    openingFormTypeSet.erase(data->formType);
    auto* logic = dynamic_cast<GameUIFormLogic*>(args.uiForm->Logic());
    if (logic == nullptr)
        throw GameLogicException("打开面板 " + args.uiForm->gameObject()->name() + " 无法获取到GameUIFormLogic类型");
    // Registered and placed before any form or caller code runs, so OnCustomOpen, the callback and
    // the event's listeners can already find the form with GetForm.
    openedUiFormDic[data->formType] = logic;
    SortOpenedFormZPosition();
    logic->OnCustomOpen(data->openUserData);
    if (data->onComplete) data->onComplete(logic);
    RequireEvents().Fire(this, OnFormOpenedEventArgs::Create(logic, data->formType));
    // Released last, because the open step, the callback and the event all read from the record.
    rt::ReferencePool::Release(data);
}

void UISystem::OnOpenUiFormFailure(void* /*sender*/, rt::GameEventArgs& e) {
    auto& args = static_cast<rt::OpenUIFormFailureEventArgs&>(e);
    auto* const* held = std::any_cast<OpenFormData*>(&args.userData);
    if (held == nullptr) return;
    OpenFormData* data = *held;
    openingFormTypeSet.erase(data->formType);
    if (data->onFailure) data->onFailure();
    rt::ReferencePool::Release(data);
}

void UISystem::OpenFormInQueue(int formType, OpenCallback onOpenComplete, std::any userData) {
    // The entry keeps its own copies, as it stays in the queue while the form is shown. A size of
    // 1 means nothing was ahead of it.
    waitingOpenFormInfoQueue.push_back(WaitingOpenFormInfo{formType, onOpenComplete, userData});
    if (waitingOpenFormInfoQueue.size() == 1) OpenForm(formType, std::move(onOpenComplete), std::move(userData));
}

void UISystem::CloseForm(int formType) {
    if (openingFormTypeSet.contains(formType)) return;
    if (auto it = openedUiFormDic.find(formType); it != openedUiFormDic.end()) {
        if (rt::UIManager* ui = Framework::UiComponent()) ui->CloseUIForm(it->second->GetUIForm());
        openedUiFormDic.erase(it);
        SortOpenedFormZPosition();
        // Fired after the form has left the map and the rest are placed again, so listeners see it
        // as closed.
        RequireEvents().Fire(this, OnFormClosedEventArgs::Create(formType));
    }
    if (!waitingOpenFormInfoQueue.empty() && waitingOpenFormInfoQueue.front().formType == formType)
        waitingOpenFormInfoQueue.pop_front();
    if (waitingOpenFormInfoQueue.empty()) return;
    const WaitingOpenFormInfo& head = waitingOpenFormInfoQueue.front();
    if (head.formType == formType) {
        // With types 5, 5, 7 queued, closing the first 5 pops it and finds 5 again, which reopens
        // through the waiting task; closing that one finds 7, which opens at once.
        OpenSameFormAgainAsync(head.formType, head.onOpenCallback, head.userData).Forget();
    } else {
        OpenForm(head.formType, head.onOpenCallback, head.userData);
    }
}

// Static and with parameters by value, so the waiting task depends neither on a system object nor
// on the queue entry it was started from.
rt::Task<void> UISystem::OpenSameFormAgainAsync(int formType, OpenCallback openedCallback, std::any userData) {
    // The system is asked for again after every wait: it may have gone meanwhile.
    for (UISystem* system = Get(); system != nullptr && system->IsFormOpenedOrOpening(formType); system = Get())
        co_await rt::NextFrame();
    co_await rt::NextFrame();
    if (UISystem* system = Get()) system->OpenForm(formType, std::move(openedCallback), std::move(userData));
}

void UISystem::SortOpenedFormZPosition() {
    cacheFormList.clear();
    for (const auto& [formType, form] : openedUiFormDic) cacheFormList.push_back(form);
    std::sort(cacheFormList.begin(), cacheFormList.end(), [](const GameUIFormLogic* a, const GameUIFormLogic* b) {
        return a->SortingOrder() - b->SortingOrder() < 0;
    });
    UICamera* uiCamera = UICamera::Current();
    if (uiCamera == nullptr || uiCamera->Camera() == nullptr)
        throw GameLogicException("UISystem needs a UICamera to place the forms");
    // With a far clip of 101 and four forms, the distance is 100 and the step 25, giving planes at
    // 100, 75, 50 and 25. The highest sorting order ends up nearest, still one step in front of
    // the camera.
    const float distance = uiCamera->Camera()->farClipPlane() - 1;
    const float step = distance / static_cast<float>(cacheFormList.size());
    for (std::size_t i = 0; i < cacheFormList.size(); ++i)
        cacheFormList[i]->Canvas()->SetPlaneDistance(distance - step * static_cast<float>(i));
    cacheFormList.clear();
}

}  // namespace Game
