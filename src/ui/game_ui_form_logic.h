#pragma once

#include <any>
#include <vector>

#include "platform/framework/ui/ui_form_logic.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/canvas.h"
#include "ui/static_ui_element.h"

namespace Game {

// Base of every game screen's logic. Binds the form's canvas to the UI camera, turns the framework's
// group depth into a canvas sorting order (group depth x 1000 + depth in group x 100), drives the
// form's static elements through its lifecycle, and lets a form close itself. Its open step runs only
// when UISystem calls OnCustomOpen, after the form is counted as opened. Overrides of OnInit, OnOpen
// and OnClose call this class's step first.
class GameUIFormLogic : public rt::UIFormLogic {
public:
    // The form's class id (its registered form type).
    virtual int FormType() const = 0;

    rt::Canvas* Canvas() const { return canvas; }
    int SortingOrder() const { return canvas != nullptr ? canvas->sortingOrder() : 0; }
    // Runs the open step; called only by UISystem.
    void OnCustomOpen(const std::any& userData) { OnOpen(userData); }
    void CloseSelf();

    // Throws GameLogicException without a canvas on the form's object or without a current UICamera.
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

    const std::vector<rt::ObjectRef<StaticUIElement>>& AllStaticElements() const { return allStaticElements; }

    template <class V>
    void VisitFields(V& v) {
        v.Field("allStaticElements", allStaticElements);
    }

private:
    std::vector<rt::ObjectRef<StaticUIElement>> allStaticElements;
    rt::Canvas* canvas = nullptr;
};

}  // namespace Game
