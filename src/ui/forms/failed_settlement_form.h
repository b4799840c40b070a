#pragma once

#include "ui/forms/settlement_form.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// The settlement screen after a lost level (depth Common): a reward of 5 to 15 coins by default, its one
// button is retryButton, and the finish report's level state is "fail". Opened by its node with an
// OpenParameter whose onComplete releases the node once the coins have landed.
class FailedSettlementForm : public SettlementForm {
public:
    using OpenParameter = Parameter<FailedSettlementForm>;

    static int UniqueId() {
        return RegisteredFormId<FailedSettlementForm>("FailedSettlementForm", UiDepth::Common);
    }
    int FormType() const override { return UniqueId(); }

    FailedSettlementForm() : SettlementForm("fail", {5, 15}, &ReadParameter<OpenParameter>) {}

    template <class V>
    void VisitFields(V& v) {
        VisitSettlementFields(v, "retryButton");
    }
};

}  // namespace Game
