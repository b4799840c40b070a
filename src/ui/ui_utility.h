#pragma once

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/rendering/material.h"
#include "platform/tasks/frame_waits.h"
#include "platform/tasks/task.h"
#include "platform/ui/event_kind.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "ui/ui_system.h"

namespace Game {

class GameUIFormLogic;

// The game's façade over UISystem and its UI helpers. Every form operation asks UISystem::Get() first
// and does nothing (or answers null / false) when there is none; the awaitables resume in a later
// frame's task phase. Main thread only.
class UIUtility {
public:
    using OpenCallback = UISystem::OpenCallback;
    using EventCallback = std::function<void(rt::PointerEventData*)>;

    // Forms.
    static void OpenForm(int formType, OpenCallback onComplete, std::any userData);
    static void OpenForm(int formType, std::any userData = {});
    static void OpenFormInQueue(int formType, OpenCallback onComplete, std::any userData);
    static void OpenFormInQueue(int formType, std::any userData = {});
    static void CloseForm(int formType);
    static bool IsFormOpened(int formType);
    static bool IsFormOpenedOrOpening(int formType);
    static GameUIFormLogic* GetForm(int formType);
    template <class T>
    static T* GetForm(int formType) {
        return dynamic_cast<T*>(GetForm(formType));
    }

    // The opened form, checked once a frame. An open error (a duplicate open) fails the task; without a
    // UISystem it never completes.
    static rt::Task<GameUIFormLogic*> OpenFormAsync(int formType, std::any userData = {});
    template <class T>
    static rt::Task<T*> OpenFormAsync(int formType, std::any userData = {});
    // The form once opened when it is opened or opening already (userData unused then); else opens it.
    static rt::Task<GameUIFormLogic*> OpenFormOrWaitingFormOpen(int formType, std::any userData = {});
    template <class T>
    static rt::Task<T*> OpenFormOrWaitingFormOpen(int formType, std::any userData = {});
    // The form once some caller has opened it (null when it is not a T); opens nothing.
    template <class T>
    static rt::Task<T*> WaitingFormOpen(int formType);

    // Listeners: each call appends a new entry with its own callback to the object's trigger (added
    // when missing), also for a kind that has entries already; all entries of a kind run in order.
    static void AddEventListener(rt::GameObject* targetUiObject, rt::EventTriggerType eventType,
                                 EventCallback callback);
    // The same on the object's propagating trigger: kinds it has no entry for go on to its parent.
    static void AddPropagateEventListener(rt::GameObject* targetUiObject, rt::EventTriggerType eventType,
                                          EventCallback callback);
    // The same with a trigger class of the caller's choice.
    template <class TTrigger>
    static void AddListener(rt::GameObject* targetUiObject, rt::EventTriggerType eventType, EventCallback callback);
    // Clears the entries of the object's event trigger (any kind of one), if it has one.
    static void RemoveAllEventListener(rt::GameObject* targetUiObject);

    // Gray look: the shared material "Shader/UIGray.mat". A failed load leaves it null (and logs why).
    static rt::Task<void> LoadGrayMaterialAsync();
    static const std::shared_ptr<rt::Material>& GrayMaterial() { return grayMaterial; }
    // Gray: the gray material; not gray: the graphic's default one. Null does nothing.
    static void SetGray(rt::Graphic* uiGraphic, bool isGray);
    // Each graphic of a list (of graphic pointers or object refs); a null list does nothing.
    template <class G>
    static void SetGray(const std::vector<G>* graphics, bool isGray);

    // Black mask and full-screen input block of BlackForm; nothing while it is not opened. The
    // awaitables still wait `duration` real seconds (a negative one fails the task).
    static void ShowBlackMask(float duration);
    static void HideBlackMask(float duration);
    static void EnableFullScreenUIBlock(bool isEnable);
    static rt::Task<void> ShowBlackMaskAsync(float duration);
    static rt::Task<void> HideBlackMaskAsync(float duration);

private:
    friend void ResetUiForTests();

    static std::shared_ptr<rt::Material> grayMaterial;
};

template <class T>
rt::Task<T*> UIUtility::OpenFormAsync(int formType, std::any userData) {
    GameUIFormLogic* form = co_await OpenFormAsync(formType, std::move(userData));
    co_return dynamic_cast<T*>(form);
}

template <class T>
rt::Task<T*> UIUtility::OpenFormOrWaitingFormOpen(int formType, std::any userData) {
    GameUIFormLogic* form = co_await OpenFormOrWaitingFormOpen(formType, std::move(userData));
    co_return dynamic_cast<T*>(form);
}

template <class T>
rt::Task<T*> UIUtility::WaitingFormOpen(int formType) {
    GameUIFormLogic* form = GetForm(formType);
    while (form == nullptr) {
        co_await rt::NextFrame();
        form = GetForm(formType);
    }
    co_return dynamic_cast<T*>(form);
}

template <class TTrigger>
void UIUtility::AddListener(rt::GameObject* targetUiObject, rt::EventTriggerType eventType, EventCallback callback) {
    auto* trigger = targetUiObject->GetComponent<TTrigger>();
    if (trigger == nullptr) trigger = targetUiObject->AddComponent<TTrigger>();
    trigger->AddEntry(eventType, std::move(callback));
}

template <class G>
void UIUtility::SetGray(const std::vector<G>* graphics, bool isGray) {
    if (graphics == nullptr) return;
    for (const auto& graphic : *graphics) {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(graphic)>>) {
            SetGray(static_cast<rt::Graphic*>(graphic), isGray);
        } else {
            SetGray(static_cast<rt::Graphic*>(graphic.Get()), isGray);
        }
    }
}

}  // namespace Game
