/*
 * Shows the level numbers and the route's progress bar. OnOpen takes the number of stops left as
 * the route's length, stores it in index and picks the layout of that length. UpdateUI then finds
 * the segment from how far the count of stops has fallen since, so OnOpen has to run while the
 * list still holds the whole route.
 */
#include "ui/forms/game_interface_form.h"

#include <fmt/format.h>

#include <stdexcept>

#include "bus/player_bus_entity.h"
#include "data/save/game_data_system.h"
#include "level/bus_route.h"
#include "level/bus_route_finder.h"
#include "level/level_bus_system.h"
#include "platform/engine/engine_log.h"

namespace Game {

namespace {

template <class T>
const T& At(const std::vector<T>& list, int i, const char* what) {
    // Without a route the layout asked for is -1, which ends here as an exception naming the index
    // and the list size.
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        throw std::out_of_range(fmt::format("GameInterfaceForm: no {0} {1} (of {2})", what, i, list.size()));
    return list[static_cast<size_t>(i)];
}

}  // namespace

std::optional<int> GameInterfaceForm::StopsLeft() {
    const LevelBusSystem* busSystem = LevelBusSystem::Get();
    const PlayerBusEntity* bus = busSystem != nullptr ? busSystem->PlayerBusEntity() : nullptr;
    const BusRouteFinder* finder = bus != nullptr ? bus->GetComponent<BusRouteFinder>(BusRouteFinder::UniqueId()) : nullptr;
    // Each link of the chain may be missing, and a gap at one point passes null down to the single
    // test below.
    BusRoute* route = finder != nullptr ? finder->CurrentBusRoute() : nullptr;
    if (route == nullptr) return std::nullopt;
    return static_cast<int>(route->TargetList().size());
}

const GameInterfaceForm::LevelSlider& GameInterfaceForm::Layout(int layout) const {
    const LevelSlider* slider = At(levelSlider, layout, "layout").Get();
    if (slider == nullptr) throw std::out_of_range(fmt::format("GameInterfaceForm: layout {0} is gone", layout));
    return *slider;
}

void GameInterfaceForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    if (const GameDataSystem* data = GameDataSystem::Get()) {
        nowLevelText->SetText(std::to_string(data->PassLevel() + 1));
        nextLevelText->SetText(std::to_string(data->PassLevel() + 2));
    }
    // Hides the layout of an earlier opening too, since the new route may have a different number
    // of stops.
    for (const auto& layout : levelSlider) {
        if (layout) layout->Root()->SetActive(false);
    }
    index = StopsLeft().value_or(0);
    // Layouts are stored by length from 1 stop up, so a route of 4 stops uses entry 3.
    const LevelSlider& shown = Layout(index - 1);
    shown.Root()->SetActive(true);
    for (const auto& segment : shown.Slider()) {
        if (segment) segment->SetSprite(defaultColor);
    }
}

void GameInterfaceForm::UpdateUI(bool startOrEnd) {
    const std::optional<int> left = StopsLeft();
    if (!left) return;
    // With 4 stops at opening, the first is served while 4 are left, giving segment 0, and the
    // last while 1 is left, giving segment 3. Once the list is empty the result would be 4, past
    // the last stop's segment.
    const int segment = index - *left;
    At(Layout(index - 1).Slider(), segment, "segment")->SetSprite(startOrEnd ? green : yellow);
    rt::EngineLog().debug("progress bar: stop {0} of {1} {2}", segment + 1, index, startOrEnd ? "riding" : "delivered");
}

}  // namespace Game
