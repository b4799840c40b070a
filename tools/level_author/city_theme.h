#pragma once

#include <string>

#include "level_description.h"
#include "scene_objects.h"

namespace LevelAuthor {

// A small deterministic generator, so a description always gives the same scene on every machine.
class ScatterRandom {
public:
    explicit ScatterRandom(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    float Range(float from, float to);
    int Index(int count);

private:
    unsigned state_;
};

// The shapes of a city's theme in the city's colours. Every object is built at `position` turned by
// `yaw` degrees, its local +z facing the road. Buildings carry the tag "Building", the building layer and
// a box collider around them, so the level camera's overlap finds them.
class CityTheme {
public:
    CityTheme(const CityLook& look, ScatterRandom& random) : look_(look), random_(random) {}

    // `footprint`: the largest width and depth (m); kerb buildings are the small ones at the road.
    Json Building(const std::string& name, const rt::Vector3& position, float yaw, float footprint) const;
    // A tree or the theme's plant (pine, palm, cactus).
    Json Tree(const std::string& name, const rt::Vector3& position) const;
    // A small thing at the kerb: a lamp, or the theme's street furniture.
    Json KerbProp(const std::string& name, const rt::Vector3& position, float yaw, int index) const;
    // Something for the far field, beyond the buildings: trees, boats, rocks, mesas.
    Json FarProp(const std::string& name, const rt::Vector3& position) const;

    const CityLook& look() const { return look_; }

private:
    Json Shell(const std::string& name, const rt::Vector3& position, float yaw, const rt::Vector3& size) const;
    Json House(const std::string& name, const rt::Vector3& position, float yaw, float footprint) const;
    Json Gabled(const std::string& name, const rt::Vector3& position, float yaw, float footprint) const;
    Json Adobe(const std::string& name, const rt::Vector3& position, float yaw, float footprint) const;
    // `distant`: a tower far from the road, seen small and through fog: glass and roof only and no
    // collider, which keeps the skyline cheap to draw and to simulate.
    Json Tower(const std::string& name, const rt::Vector3& position, float yaw, float footprint,
               bool distant = false) const;
    const rt::Color& Pick(const std::vector<rt::Color>& colors) const;

    const CityLook& look_;
    ScatterRandom& random_;
};

}  // namespace LevelAuthor
