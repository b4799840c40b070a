#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/math.h"

namespace LevelAuthor {

using Json = nlohmann::ordered_json;

// Builders for the scene file's objects and the few component kinds the levels are made of. Vectors and
// colours are written with two decimals so regenerated files differ only where the content changed.
Json Vec(const rt::Vector3& v);
Json Col(const rt::Color& c);

// {"name", "tag"?, "layer"?, "transform", "components": [], "children": []}
Json Object(const std::string& name, const rt::Vector3& position, float yawDegrees = 0,
            const rt::Vector3& scale = rt::Vector3(1, 1, 1));
Json& AddComponent(Json& object, const std::string& type, Json fields = Json::object());
Json& AddChild(Json& object, Json child);

// A visible primitive ("box", "cylinder", "cone", "sphere", "plane", "capsule").
Json& AddShape(Json& object, const std::string& shape, const rt::Vector3& size, const rt::Color& color,
               bool castShadows = true);
// A child object holding only a primitive, at `position` in its parent's frame.
Json ShapeObject(const std::string& name, const std::string& shape, const rt::Vector3& position,
                 const rt::Vector3& size, const rt::Color& color, float yawDegrees = 0);

// Replaces the object's rotation by Euler angles in degrees (x, y, z as the files write them).
Json Rotated(Json object, const rt::Vector3& eulerDegrees);

}  // namespace LevelAuthor
