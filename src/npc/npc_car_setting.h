#pragma once

#include <string>
#include <vector>

#include "platform/framework/assets/setting_asset.h"

namespace Game {

// Tuning of one traffic lane, a setting asset ("$type": "NPCCarSetting") named by the lane's spawner.
class NPCCarSetting : public rt::SettingAsset {
public:
    // Makes setting files of this type loadable. Idempotent.
    static void RegisterSettingType();

    // First-car delay (s) a spawner restarts from when its scene reports load complete.
    float SpawnNpcTime() const { return spawnNpcTime; }
    // Seconds between two cars.
    float IntervalTime() const { return intervalTime; }
    // Car speed in metres per physics step (not per second).
    float NpcSpeed() const { return npcSpeed; }
    // Car asset names under "AICar/"; one is picked at random per spawn.
    const std::vector<std::string>& NpcList() const { return npcList; }
    // Scale of the force pushed onto the bus when it hits a car of this lane.
    float CollisionForce() const { return collisionForce; }

    // Throws a rt::SceneLoadError naming `file` (this asset) for a negative time or speed, an empty car
    // list or a car name that is no plain asset name: a lane that would throw at every spawn or drive
    // its cars backwards.
    void Check(const std::string& file) const;

    template <class V>
    void VisitFields(V& v) {
        v.Field("spawnNpcTime", spawnNpcTime);
        v.Field("intervalTime", intervalTime);
        v.Field("npcSpeed", npcSpeed);
        v.Field("npcList", npcList);
        v.Field("collisionForce", collisionForce);
    }

private:
    float spawnNpcTime = 0;
    float intervalTime = 0;
    float npcSpeed = 0;
    std::vector<std::string> npcList;
    float collisionForce = 10000;
};

}  // namespace Game
