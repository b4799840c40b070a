/*
 * Fills the home screen from the save record and the loaded settings each time it opens: level
 * number, city name, two flags and the stage markers. It keeps no state of its own between
 * openings.
 */
#include "ui/forms/home_form.h"

#include <fmt/format.h>

#include "core/game_logic_exception.h"
#include "data/save/game_data_system.h"
#include "data/setting_utility.h"

namespace Game {

namespace {

constexpr rt::Vector3 kMarkerScale{1, 1, 1};
constexpr rt::Vector3 kCurrentMarkerScale{1, 1.3f, 1};  // the stage about to be played stands taller

}  // namespace

void HomeForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    const GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) throw GameLogicException("HomeForm needs GameDataSystem");
    const GameSetting* setting = SettingUtility::GameSetting();
    if (setting == nullptr) throw GameLogicException("HomeForm needs the loaded GameSetting");

    levelText->SetText(fmt::format("LEVEL {0}", data->PassLevel() + 1));

    // CurrentLevel is the city, 1-based; the next city wraps to the first after the last.
    const int city = data->CurrentLevel();
    cityNameText->SetText(country.at(city - 1));
    nowNationalFlag->SetSprite(nationalFlagSprite.at(city - 1));
    // The 1-based city number is also the 0-based index of the next one: city 2 of 5 gives entry
    // 2, the third flag, and city 5 gives entry 0.
    nextNationalFlag->SetSprite(nationalFlagSprite.at(city == setting->MaxLevelCount() ? 0 : city));

    // Clears the colours and the tall marker left by an earlier opening.
    for (const auto& marker : levelProgress) {
        marker->SetColor(progressDefault);
        marker->transform()->SetLocalScale(kMarkerScale);
    }
    const int stage = data->CurrentStage();
    // This also colours the current marker, which is then overwritten: at stage 3, markers 0 to 2
    // are set as passed and marker 2 becomes the current one.
    for (int i = 0; i < stage; ++i) levelProgress.at(i)->SetColor(progressPass);
    rt::Image* current = levelProgress.at(stage - 1).Get();
    current->SetColor(progressNow);
    current->transform()->SetLocalScale(kCurrentMarkerScale);
}

}  // namespace Game
