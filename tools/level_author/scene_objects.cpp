/*
 * Builds scene objects as ordered JSON, which keeps keys in the order they were set. Object lays
 * down the skeleton, the Add functions append to its component and child lists, and ShapeObject
 * combines the two for a single primitive.
 */
#include "scene_objects.h"

#include <cmath>

namespace LevelAuthor {
namespace {

double Round2(float value) {
    // Works in double, so 0.36f is written as 0.36 instead of the float's longer expansion.
    double r = std::round(static_cast<double>(value) * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;  // no "-0.0" in the files
}

}  // namespace

Json Vec(const rt::Vector3& v) {
    return Json::array({Round2(v.x), Round2(v.y), Round2(v.z)});
}

Json Col(const rt::Color& c) {
    return Json::array({Round2(c.r), Round2(c.g), Round2(c.b), Round2(c.a)});
}

Json Object(const std::string& name, const rt::Vector3& position, float yawDegrees,
            const rt::Vector3& scale) {
    Json object;
    object["name"] = name;
    Json transform;
    transform["position"] = Vec(position);
    if (yawDegrees != 0) transform["rotation"] = Vec(rt::Vector3(0, yawDegrees, 0));
    if (scale != rt::Vector3(1, 1, 1)) transform["scale"] = Vec(scale);
    object["transform"] = transform;
    object["components"] = Json::array();
    object["children"] = Json::array();
    return object;
}

Json& AddComponent(Json& object, const std::string& type, Json fields) {
    Json component;
    component["type"] = type;
    component["fields"] = std::move(fields);
    object["components"].push_back(std::move(component));
    // The reference points into the component array; adding another component to the same object
    // may move the elements and leave it dangling, so finish with it first.
    return object["components"].back()["fields"];
}

Json& AddChild(Json& object, Json child) {
    object["children"].push_back(std::move(child));
    return object["children"].back();
}

Json& AddShape(Json& object, const std::string& shape, const rt::Vector3& size, const rt::Color& color,
               bool castShadows) {
    Json fields;
    fields["shape"] = shape;
    fields["size"] = Vec(size);
    fields["color"] = Col(color);
    if (!castShadows) fields["castShadows"] = false;
    return AddComponent(object, "MeshRenderer", std::move(fields));
}

Json ShapeObject(const std::string& name, const std::string& shape, const rt::Vector3& position,
                 const rt::Vector3& size, const rt::Color& color, float yawDegrees) {
    Json object = Object(name, position, yawDegrees);
    AddShape(object, shape, size, color);
    return object;
}

Json Rotated(Json object, const rt::Vector3& eulerDegrees) {
    // Object takes a yaw alone, so tilts about x or z are set afterwards; a yaw already there is
    // lost.
    object["transform"]["rotation"] = Vec(eulerDegrees);
    return object;
}

}  // namespace LevelAuthor
