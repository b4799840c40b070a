/*
 * Wires the rating window's taps to a star count and a close. OnInit checks the stars and attaches
 * the listeners, and OnOpen clears the pick and starts the pop-in. Star taps go through
 * SetActiveStarCount, which stores the count that the submit listener reads later.
 */
#include "ui/forms/app_score_form.h"

#include <fmt/format.h>

#include "core/game_logic_exception.h"
#include "platform/tweening/tween_factories.h"
#include "ui/ui_utility.h"

namespace Game {

namespace {

constexpr int kStarsForStorePage = 3;  // more than this many stars sends the player to the store

}  // namespace

void AppScoreForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    // Checked before any listener is attached, because the loop below indexes stars 0 to 4 without
    // a test of its own.
    if (starImages.size() != StarCount)
        throw GameLogicException(fmt::format("评价窗口的星星数量不正确： {0}", starImages.size()));
    for (int i = 0; i < StarCount; ++i) {
        // The index is captured by value, so each star keeps its own: the third star has i = 2 and
        // picks 3.
        UIUtility::AddEventListener(starImages[static_cast<std::size_t>(i)]->gameObject(),
                                    rt::EventTriggerType::PointerClick,
                                    [this, i](rt::PointerEventData*) { SetActiveStarCount(i + 1); });
    }
    UIUtility::AddEventListener(cancelText->gameObject(), rt::EventTriggerType::PointerClick,
                                [this](rt::PointerEventData*) { CloseSelf(); });
    UIUtility::AddEventListener(submitText->gameObject(), rt::EventTriggerType::PointerClick,
                                [this](rt::PointerEventData*) {
                                    // The comparison is strict: 3 stars just close the window, 4
                                    // or 5 count a store request first.
                                    if (currentActiveStarCount > kStarsForStorePage) OpenStoreLink();
                                    CloseSelf();
                                });
}

void AppScoreForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    SetActiveStarCount(0);
    rt::Transform* window = windowRoot->transform();
    window->SetLocalScale({0, 0, 0});
    rt::TweenLocalScale(window, {1, 1, 1}, PopInSeconds).SetEase(rt::Ease::OutBack);
}

void AppScoreForm::SetActiveStarCount(int count) {
    currentActiveStarCount = count;
    for (int i = 0; i < static_cast<int>(starImages.size()); ++i)
        starImages[static_cast<std::size_t>(i)]->SetColor(i < count ? activeStarColor : deActiveStarColor);
}

void AppScoreForm::OpenStoreLink() {
    ++storeLinkRequests;
}

}  // namespace Game
