#pragma once

#include <string>
#include <utility>

namespace Game {

// The logic of an entity the game drives (bus, passenger, traffic car, level camera). The
// application root calls the two passes below for the entities registered in its late and fixed
// lists; the per-frame update and the component list come with the entity system.
class GameEntityLogic {
public:
    explicit GameEntityLogic(std::string name = {}) : name_(std::move(name)) {}
    GameEntityLogic(const GameEntityLogic&) = delete;
    GameEntityLogic& operator=(const GameEntityLogic&) = delete;
    virtual ~GameEntityLogic() = default;

    // The entity's name, as shown in the root's list errors.
    const std::string& Name() const { return name_; }

    // After all per-frame updates, while registered for the late pass. Times in seconds: the
    // frame delta scaled by the time scale, then unscaled.
    virtual void OnLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    // Every physics step, while registered for the fixed pass: the fixed step, scaled then unscaled.
    virtual void OnFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

private:
    std::string name_;
};

}  // namespace Game
