#pragma once

#include <vector>

#include "entity/game_entity_logic.h"

namespace rt {
class Rigidbody;
class Transform;
}  // namespace rt

namespace Game {

class WheelController;

// An entity carried by four ray-cast wheels: its body, the wheels and the visible wheel models the
// wheel components read. The player's bus is one; the entity itself owns and fills the references
// (from its asset, at initialisation), and they stay valid while it is shown. Everything here may be
// read every frame and every physics step, so implementations answer stored values.
class WheelSetEntity : public GameEntityLogic {
public:
    using GameEntityLogic::GameEntityLogic;

    virtual rt::Rigidbody* Rigidbody() const = 0;
    virtual WheelController* FrontLeftWheelController() const = 0;
    virtual WheelController* FrontRightWheelController() const = 0;
    virtual WheelController* RearLeftWheelController() const = 0;
    virtual WheelController* RearRightWheelController() const = 0;
    // The visible models, moved to where the springs put the wheels; never read back.
    virtual rt::Transform* FrontLeftWheelView() const = 0;
    virtual rt::Transform* FrontRightWheelView() const = 0;
    virtual rt::Transform* RearLeftWheelView() const = 0;
    virtual rt::Transform* RearRightWheelView() const = 0;
    // Front-left, front-right, rear-left, rear-right.
    virtual const std::vector<WheelController*>& AllWheelControllers() const = 0;
};

}  // namespace Game
