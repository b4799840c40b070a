#pragma once

#include <string>

#include "platform/framework/entities/entity.h"

namespace Game {

// The game's entity shell. An entity asset carries its GameEntityLogic subclass already placed on
// its root, so no logic class is named when showing: the shell takes the one it finds there.
class GameEntity : public rt::Entity {
public:
    // Stores id and asset name. A new instance also stores its group, finds its GameEntityLogic and
    // initialises it with the show request's user data (errors there are dropped: the entity shows
    // without a logic). A reused instance is not initialised again. A new instance whose objects break
    // LoadCheck::CheckObjectTree (a layer or scale out of range) throws its rt::SceneLoadError, which
    // fails the show.
    void OnInit(int entityId, const std::string& entityAssetName, rt::EntityGroup* entityGroup,
                bool isNewInstance, void* userData) override;
    // The logic's recycle step (errors dropped), then the id goes back to 0.
    void OnRecycle() override;
};

}  // namespace Game
