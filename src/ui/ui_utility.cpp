/*
 * Passes form requests on to the current UISystem and turns its callback-style opening into
 * awaitable tasks. The system is looked up afresh on each call and never stored, so a call made
 * after it has gone is harmless. The tasks poll once a frame, either a holder filled by the open
 * callback or GetForm.
 */
#include "ui/ui_utility.h"

#include <utility>

#include "ui/game_ui_form_logic.h"

namespace Game {

void UIUtility::OpenForm(int formType, OpenCallback onComplete, std::any userData) {
    if (UISystem* system = UISystem::Get()) system->OpenForm(formType, std::move(onComplete), std::move(userData));
}

void UIUtility::OpenForm(int formType, std::any userData) {
    // The null becomes an empty callback, which UISystem tests before calling.
    OpenForm(formType, nullptr, std::move(userData));
}

void UIUtility::OpenFormInQueue(int formType, OpenCallback onComplete, std::any userData) {
    if (UISystem* system = UISystem::Get())
        system->OpenFormInQueue(formType, std::move(onComplete), std::move(userData));
}

void UIUtility::OpenFormInQueue(int formType, std::any userData) {
    OpenFormInQueue(formType, nullptr, std::move(userData));
}

void UIUtility::CloseForm(int formType) {
    if (UISystem* system = UISystem::Get()) system->CloseForm(formType);
}

bool UIUtility::IsFormOpened(int formType) {
    UISystem* system = UISystem::Get();
    return system != nullptr && system->IsFormOpened(formType);
}

bool UIUtility::IsFormOpenedOrOpening(int formType) {
    UISystem* system = UISystem::Get();
    return system != nullptr && system->IsFormOpenedOrOpening(formType);
}

GameUIFormLogic* UIUtility::GetForm(int formType) {
    UISystem* system = UISystem::Get();
    return system != nullptr ? system->GetForm(formType) : nullptr;
}

rt::Task<GameUIFormLogic*> UIUtility::OpenFormAsync(int formType, std::any userData) {
    // Shared with the callback, which may run after this frame's wait has begun.
    auto holder = std::make_shared<GameUIFormLogic*>(nullptr);
    // The callback runs after the form's own open step, so the awaited form has already handled
    // userData.
    OpenForm(formType, [holder](GameUIFormLogic* form) { *holder = form; }, std::move(userData));
    while (*holder == nullptr) co_await rt::NextFrame();
    co_return *holder;
}

rt::Task<GameUIFormLogic*> UIUtility::OpenFormOrWaitingFormOpen(int formType, std::any userData) {
    // Also taken when there is no UISystem, since the check then answers false.
    if (!IsFormOpenedOrOpening(formType)) co_return co_await OpenFormAsync(formType, std::move(userData));
    GameUIFormLogic* form = GetForm(formType);
    // GetForm stays null while the form loads, so this waits out an open begun by another caller;
    // a form already opened is returned without waiting a frame.
    while (form == nullptr) {
        co_await rt::NextFrame();
        form = GetForm(formType);
    }
    co_return form;
}

}  // namespace Game
