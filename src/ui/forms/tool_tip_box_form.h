#pragma once

#include <any>
#include <string>
#include <vector>

#include "platform/scene_loader/object_ref.h"
#include "platform/ui/text.h"
#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// A one-second cheer (depth Common), shown each time a stop's passengers are delivered: each opening
// shows a random tip of the asset's list and closes the form 1 s of game time later. That close is not
// tied to the opening that started it: a form closed and reopened within the second is closed early by
// the earlier timer, and a timer that finds the form closed does nothing. An empty list fails the open
// step with std::out_of_range.
class ToolTipBoxForm : public GameUIFormLogic {
public:
    static constexpr float ShowSeconds = 1;  // game time from opening to the close

    static int UniqueId() { return RegisteredFormId<ToolTipBoxForm>("ToolTipBoxForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }

    void OnOpen(const std::any& userData) override;

    const std::vector<std::string>& TipsText() const { return tipsText; }
    rt::Text* Tips() const { return tips.Get(); }

    template <class V>
    void VisitFields(V& v) {
        GameUIFormLogic::VisitFields(v);
        v.Field("tipsText", tipsText);
        v.RequiredField("tips", tips);
    }

private:
    std::vector<std::string> tipsText;
    rt::ObjectRef<rt::Text> tips;
};

}  // namespace Game
