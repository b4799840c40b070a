#pragma once

namespace Game {

class SceneManager;

// Checks a loaded level scene before the bus is placed in it: the data the bus, the passengers and the
// traffic read every step, whose faults would otherwise leave the level running for ever or throwing
// every frame. Throws the first fault as a rt::SceneLoadError naming the scene file, the object path
// and the field (LoadCheck):
// - a bus route (entry 0 of the manager's busRoutes) with a spline, and at least one stop;
// - every stop with passenger names, each a plain asset name (a path would leave the asset root);
// - every spline the bus or a lane follows with 2 points or more, no point repeated next to itself,
//   and a known spline type;
// - every traffic lane of the route with its spline and countdowns of 0 s or more;
// - every ground box with a size above 0 on each axis, and no box of negative size;
// - every object on a layer from 0 to 31, with a local scale above 0.
class LevelSceneCheck {
public:
    static void Check(const SceneManager& level);
};

}  // namespace Game
