#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/game_system.h"
#include "platform/framework/game_event_args.h"
#include "platform/tasks/task.h"

namespace Game {

class GameUIFormLogic;

// The one way game code opens and closes forms (through UIUtility). Refuses to open a form twice,
// tracks which forms are still loading ("opening") and which are shown ("opened"), runs a queue of
// forms shown one after another, calls a form's open step only once it is counted as opened and
// placed, re-stacks the open forms in depth after every open and close, and posts OnFormOpenedEventArgs
// and OnFormClosedEventArgs on the framework's event manager.
//
// Needs the framework's UI manager (Framework::UiComponent) with the groups "1" ... "7", and a current
// UICamera before the first open. Main thread only; reports from the UI manager arrive in the
// framework managers' phase.
class UISystem : public GameSystem<UISystem> {
public:
    using OpenCallback = std::function<void(GameUIFormLogic*)>;

    struct WaitingOpenFormInfo {
        int formType = 0;
        OpenCallback onOpenCallback;  // may be empty
        std::any userData;
    };

    explicit UISystem(CreateKey key);

    // Throws GameLogicException "重复打开UI界面： <asset>" for a form opened or opening, and
    // "无法打开UI: <type>" for an unregistered one. The form arrives on a later frame.
    void OpenForm(int formType, OpenCallback onOpenComplete, std::any userData);
    // Opens now when the queue was empty; otherwise once every earlier queued form has closed.
    void OpenFormInQueue(int formType, OpenCallback onOpenComplete, std::any userData);
    // A form still loading cannot be closed: the request is dropped.
    void CloseForm(int formType);

    bool IsFormOpened(int formType) const { return openedUiFormDic.contains(formType); }
    bool IsFormOpenedOrOpening(int formType) const;
    // Null while the form is not opened (opening included).
    GameUIFormLogic* GetForm(int formType) const;
    template <class T>
    T* GetForm(int formType) const {
        return dynamic_cast<T*>(GetForm(formType));
    }

    // Places the open forms in front of the UI camera by sorting order: the lowest at far clip - 1,
    // later ones nearer in equal steps.
    void SortOpenedFormZPosition();

    void OnOpenUiFormSuccess(void* sender, rt::GameEventArgs& e);
    void OnOpenUiFormFailure(void* sender, rt::GameEventArgs& e);

    void OnDisable() override;

private:
    // Waits (frame by frame) until the form has left both collections, one frame more, then opens it.
    static rt::Task<void> OpenSameFormAgainAsync(int formType, OpenCallback openedCallback, std::any userData);

    std::set<int> openingFormTypeSet;
    std::map<int, GameUIFormLogic*> openedUiFormDic;
    std::deque<WaitingOpenFormInfo> waitingOpenFormInfoQueue;
    std::vector<GameUIFormLogic*> cacheFormList;  // scratch of the z-sort
};

}  // namespace Game
