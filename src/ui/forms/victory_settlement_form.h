#pragma once

#include "ui/forms/settlement_form.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// The settlement screen after a won level (depth Common): a reward of 40 to 50 coins by default, its one
// button is nextButton, and the finish report's level state is "victory". Opened by its node with an
// OpenParameter whose onComplete releases the node once the coins have landed.
class VictorySettlementForm : public SettlementForm {
public:
    using OpenParameter = Parameter<VictorySettlementForm>;

    static int UniqueId() {
        return RegisteredFormId<VictorySettlementForm>("VictorySettlementForm", UiDepth::Common);
    }
    int FormType() const override { return UniqueId(); }

    VictorySettlementForm() : SettlementForm("victory", {40, 50}, &ReadParameter<OpenParameter>) {}

    template <class V>
    void VisitFields(V& v) {
        VisitSettlementFields(v, "nextButton");
    }
};

}  // namespace Game
