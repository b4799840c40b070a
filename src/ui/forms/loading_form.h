#pragma once

#include <any>

#include "platform/scene_loader/object_ref.h"
#include "platform/ui/text.h"
#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// A percentage display over everything but the top layer (depth Loading). Registered and ready; which
// loading phase feeds it is the caller's choice. The open step shows 00%.
class LoadingForm : public GameUIFormLogic {
public:
    static int UniqueId() { return RegisteredFormId<LoadingForm>("LoadingForm", UiDepth::Loading); }
    int FormType() const override { return UniqueId(); }

    void OnOpen(const std::any& userData) override;

    // Shows `p` percent, clamped to 0..100, as "05%" / "100%": at once when `duration` (s) is 0 or
    // less, else counting from the value shown now over `duration` seconds of game time on the default
    // ease, each step rounded to the nearest whole percent (halves to even). A new count stops the
    // running one and starts from the value it reached; an immediate update does not stop it.
    void UpdateProgress(int p, float duration);

    rt::Text* ProgressText() const { return progressText.Get(); }
    int CurrentProgress() const { return currentProgress; }

    template <class V>
    void VisitFields(V& v) {
        GameUIFormLogic::VisitFields(v);
        v.RequiredField("progressText", progressText);
    }

private:
    void ShowProgress(int p);

    rt::ObjectRef<rt::Text> progressText;
    int currentProgress = 0;  // percent shown
};

}  // namespace Game
