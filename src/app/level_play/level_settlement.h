#pragma once

#include <memory>
#include <optional>

#include "platform/engine/math.h"

namespace Game {
class SettlementForm;
}

namespace Game::App {

// The settlement after a one-level race, as the win and lose steps of the level loop show it: the
// victory or the failure screen opens a set time after the finish with its open parameter, and once the
// player has pressed its button and the coins have landed in the counter (and in the save), the screen
// calls back and closes. Main thread only.
class LevelSettlement {
public:
    // Opens the screen of `victory` once the game clock reaches `openAtGameSeconds`.
    void Schedule(bool victory, double openAtGameSeconds);
    // Called every frame; opens the screen when it is due.
    void Update(double gameSeconds);

    bool scheduled() const { return scheduled_; }
    // The screen is shown (it has opened and not settled yet).
    bool showing() const;
    // Game seconds when the screen became shown; meaningful while showing().
    double shownAt() const { return state_->shownAt; }
    // The coins have landed and the screen has closed.
    bool settled() const { return state_->settled; }

    // Screen pixels (origin bottom left) of the middle of the screen's button while it takes a press,
    // as a player would aim at it; absent while it is not shown or its button is disabled.
    std::optional<rt::Vector2> ButtonScreenPosition() const;

private:
    SettlementForm* Form() const;

    bool scheduled_ = false;
    bool victory_ = false;
    bool opening_ = false;
    double openAt_ = 0;
    // Written by the screen's callbacks, which may outlive this object when the run ends first.
    struct State {
        bool shown = false;
        bool settled = false;
        double shownAt = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Game::App
