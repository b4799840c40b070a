#pragma once

#include "platform/framework/assets/setting_asset.h"
#include "platform/json/animation_curve.h"

namespace Game {

// Tuning of the player's bus, a setting asset ("$type": "PlayerBusSetting") named by the bus asset.
// Forces in newtons, speeds in m/s, distances in m; the curves map a speed fraction (0..1) to a factor.
class PlayerBusSetting : public rt::SettingAsset {
public:
    // The touch-driven engine and brake, and the automatic drive into stops.
    class BugEngineParameter {
    public:
        BugEngineParameter();

        // Speed that maps to 1 on the engine and brake curves.
        float MAXForwardSpeed() const { return maxForwardSpeed; }
        // Engine force at curve value 1 (also the automatic drive's).
        float EngineMaxForce() const { return engineMaxForce; }
        // Engine factor by speed fraction; a new record fades from 1 at rest to 0 at full speed.
        const rt::AnimationCurve& EngineForceCurve() const { return engineForceCurve; }
        float MAXBrakeForce() const { return maxBrakeForce; }
        // Brake factor by speed fraction; a new record rises from 0 at rest to 1 at full speed.
        const rt::AnimationCurve& BrakeForceCurve() const { return brakeForceCurve; }
        // Distance to a stop or end point at which the automatic drive takes over.
        float AutoForwardDistance() const { return autoForwardDistance; }
        // Reference speed of the automatic drive (three times this after the last drop-off).
        float AutoForwardSpeed() const { return autoForwardSpeed; }

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("maxForwardSpeed", maxForwardSpeed);
            v.Field("engineMaxForce", engineMaxForce);
            v.Field("engineForceCurve", engineForceCurve);
            v.Field("maxBrakeForce", maxBrakeForce);
            v.Field("brakeForceCurve", brakeForceCurve);
            v.Field("autoForwardDistance", autoForwardDistance);
            v.Field("autoForwardSpeed", autoForwardSpeed);
        }

    private:
        float maxForwardSpeed = 10;
        float engineMaxForce = 1000;
        rt::AnimationCurve engineForceCurve;
        float maxBrakeForce = 5000;
        rt::AnimationCurve brakeForceCurve;
        float autoForwardDistance = 30;
        float autoForwardSpeed = 5;
    };

    // The crash into a traffic car.
    class CollisionParameter {
    public:
        // Scale of the push given to the car hit (N per metre of the contact point's world position).
        float CollisionForce() const { return collisionForce; }

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("collisionForce", collisionForce);
        }

    private:
        float collisionForce = 1000;
    };

    // Makes setting files of this type loadable. Idempotent.
    static void RegisterSettingType();

    const BugEngineParameter& EngineParameter() const { return engineParameter; }
    const CollisionParameter& BusCollisionParameter() const { return busCollisionParameter; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("engineParameter", engineParameter);
        v.Field("busCollisionParameter", busCollisionParameter);
    }

private:
    BugEngineParameter engineParameter;
    CollisionParameter busCollisionParameter;
};

}  // namespace Game
