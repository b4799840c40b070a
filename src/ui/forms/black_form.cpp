/*
 * Drives the black mask by fading one image's alpha, and switches the input block separately. Both
 * fade directions go through FadeImage, whose tweens use the image as their key. The image is
 * enabled before a fade-in and disabled when a fade-out completes.
 */
#include "ui/forms/black_form.h"

#include "platform/tweening/tween_factories.h"
#include "platform/tweening/tween_manager.h"

namespace Game {

namespace {

constexpr rt::Color kOpaqueBlack{0, 0, 0, 1};
constexpr rt::Color kClearBlack{0, 0, 0, 0};

// A colour tween of the image keyed by the image, so the next fade can stop it.
rt::Tween FadeImage(rt::Image* image, const rt::Color& end, float duration) {
    // Must come before the new tween: two fades would both write the colour, and an old fade-out's
    // completion would disable an image being shown.
    rt::TweenManager::Require().Kill(image);
    return rt::TweenTo<rt::Color>([image] { return image->color(); },
                                  [image](const rt::Color& c) { image->SetColor(c); }, end, duration)
        .SetTarget(image)
        .SetLink(image);
}

}  // namespace

void BlackForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    blackImage->SetEnabled(false);
    block->SetActive(false);
}

void BlackForm::ShowBlackMask(float duration) {
    rt::Image* image = blackImage.Get();
    image->SetEnabled(true);
    if (duration <= 0) {
        image->SetColor(kOpaqueBlack);
        return;
    }
    FadeImage(image, kOpaqueBlack, duration);
}

void BlackForm::HideBlackMask(float duration) {
    rt::Image* image = blackImage.Get();
    if (duration <= 0) {
        image->SetEnabled(false);
        return;
    }
    // Disabling waits for the completion, otherwise the fade-out would not be seen.
    FadeImage(image, kClearBlack, duration).OnComplete([image] { image->SetEnabled(false); });
}

void BlackForm::EnableBlock(bool isEnable) {
    block->SetActive(isEnable);
}

}  // namespace Game
