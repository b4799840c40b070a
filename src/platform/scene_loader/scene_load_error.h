#pragma once

#include <stdexcept>

namespace rt {

// A scene or prefab file that cannot be built: not JSON, an unknown component type, a field of the
// wrong type, a reference to nothing. The message names the file, the object path and the field:
//   "Assets/Game/Scene/Level_1_1.scene: object 'Road/Stop1' component BusStop: field 'target': ..."
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rt
