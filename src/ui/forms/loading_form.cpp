/*
 * Both kinds of update end in ShowProgress, which keeps currentProgress equal to the percent on
 * screen, so the next count can start from there.
 */
#include "ui/forms/loading_form.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/tweening/tween_factories.h"
#include "platform/tweening/tween_manager.h"

namespace Game {

void LoadingForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    UpdateProgress(0, 0);
}

void LoadingForm::UpdateProgress(int p, float duration) {
    p = std::clamp(p, 0, 100);
    if (duration <= 0) {
        ShowProgress(p);
        return;
    }
    rt::Text* text = progressText.Get();
    // The text is the tween's target, so this stops an earlier count that would otherwise keep
    // writing over the new one.
    rt::TweenManager::Require().Kill(text);
    // Copied now, because ShowProgress changes currentProgress while the count runs.
    const float from = static_cast<float>(currentProgress);
    // std::nearbyint rounds in the default mode, to nearest with halves to even.
    rt::TweenTo<float>([from] { return from; },
                       [this](const float& value) { ShowProgress(static_cast<int>(std::nearbyint(value))); },
                       static_cast<float>(p), duration)
        .SetTarget(text)
        .SetLink(this);
}

void LoadingForm::ShowProgress(int p) {
    currentProgress = p;
    progressText->SetText(fmt::format("{0:02}%", p));
}

}  // namespace Game
