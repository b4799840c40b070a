#include "ui/forms/tool_tip_box_form.h"

#include "platform/engine/random.h"
#include "platform/tweening/sequence.h"

namespace Game {

void ToolTipBoxForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    const int index = rt::Random::Range(0, static_cast<int>(tipsText.size()));
    tips->SetText(tipsText.at(static_cast<std::size_t>(index)));
    // Linked to the form so a timer outliving the form's object never runs.
    rt::DelayedCall(ShowSeconds, [this] { CloseSelf(); }).SetLink(this);
}

}  // namespace Game
