#pragma once

#include "platform/engine/component.h"

namespace Game {

// Base of the level scene's components that take part in the level's lifecycle (traffic spawners and
// the like). The level's SceneManager calls the hooks, in its element order; all do nothing unless
// overridden. OnUpdate runs once per frame while the manager is enabled, with the engine's frame delta
// and unscaled frame delta (seconds).
class SceneElement : public rt::Component {
public:
    virtual void OnSceneLoadComplete() {}
    virtual void OnGameStart() {}
    virtual void OnGameComplete() {}
    virtual void OnSceneUnLoad() {}
    virtual void OnGameLose() {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
};

}  // namespace Game
