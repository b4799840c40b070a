#pragma once

#include <string>
#include <vector>

namespace rt {
class Asset;
}

namespace Game {

// Keeps the prefab assets of the entities its owner shows loaded for the owner's life. An entity
// group releases pooled instances past its capacity or expire time, and with its last instance a
// prefab's asset; without a hold of its own, the next show of that prefab would read and parse the
// file again in the middle of a race. Owners are level-scene objects (a traffic lane, a bus route),
// so what they keep is released with the level scene.
//
// Each prefab takes one load through the resource manager (it arrives on a later frame); the holds
// are released, and loads still under way withdrawn, on destruction. Main thread only.
class EntityAssetKeeper {
public:
    EntityAssetKeeper() = default;
    EntityAssetKeeper(const EntityAssetKeeper&) = delete;
    EntityAssetKeeper& operator=(const EntityAssetKeeper&) = delete;
    ~EntityAssetKeeper();

    // Holds the prefab at the relative entity asset path ("AICar/Car01") unless it is held or loading
    // already; a repeated path costs a lookup and allocates nothing.
    void Keep(const std::string& entityAssetPath);

private:
    struct Kept {
        std::string entityAssetPath;
        int loadId = -1;                   // while loading
        const rt::Asset* asset = nullptr;  // once arrived
    };
    std::vector<Kept> kept;
};

}  // namespace Game
