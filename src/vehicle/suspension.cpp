/*
 * Advances one wheel's spring by a physics step and turns its length into a push. A step first
 * sets springLength, with ApplyGroundedLength on the ground or ApplyRecoil in the air, and then
 * calls UpdateForces, which compares it with prevSpringLength and closes the step.
 */
#include "vehicle/suspension.h"

#include <algorithm>
#include <cmath>

namespace Game {

void Suspension::ResetLength() {
    springLength = SpringMaxLength();
    prevSpringLength = springLength;
}

void Suspension::ApplyGroundedLength(float penetration, float skinLength, float forcePercent) {
    springBottomOut = false;
    springOverExtended = false;
    const float maxLength = SpringMaxLength();
    // From a length of 0.3, a penetration of 0.05 and a skin of 0.01 give 0.26.
    float length = springLength - penetration + skinLength;
    length = std::lerp(maxLength, length, std::clamp(forcePercent, 0.0f, 1.0f));
    if (length < 0) {
        springBottomOut = true;
        length = 0;
    } else if (length > maxLength) {
        length = maxLength;
        springOverExtended = true;
    }
    springLength = length;
    recoilSpeed = 0;
}

void Suspension::ApplyRecoil(float fixedDeltaTime) {
    const float maxLength = SpringMaxLength();
    // Half compressed, this adds half of RecoilMaxSpeed per call; beyond full length the term
    // turns negative and pulls the spring back.
    recoilSpeed += (maxLength - springLength) / maxLength * suspensionSetting->RecoilMaxSpeed();
    springLength += recoilSpeed * fixedDeltaTime;
    // Brake the recoil by how far the spring moved this step, never past standstill.
    const float brake = std::abs(springLength - prevSpringLength) * suspensionSetting->RecoilDamp();
    recoilSpeed = recoilSpeed > 0 ? std::max(recoilSpeed - brake, 0.0f) : std::min(recoilSpeed + brake, 0.0f);
}

float Suspension::UpdateForces(bool grounded, float fixedDeltaTime) {
    const float maxLength = SpringMaxLength();
    springVelocity = (springLength - prevSpringLength) / fixedDeltaTime;
    springCompressionPercent = (maxLength - springLength) / maxLength;
    springCurrentForce =
        grounded ? SpringMaxForce() * SpringForceCurve().Evaluate(springCompressionPercent) : 0;

    // Spring speed as a fraction of one full stroke per step.
    const float relativeSpeed = std::abs(springVelocity) / (maxLength / fixedDeltaTime);
    // A 0.03 m change on a 0.3 m spring gives a relative speed of 0.1, whatever the step time.
    if (springLength <= prevSpringLength) {
        damperCurrentForce = DamperBumpForce() * DamperBumpForceCurve().Evaluate(relativeSpeed);
    } else {
        damperCurrentForce = -(DamperReboundForce() * DamperReboundForceCurve().Evaluate(relativeSpeed));
    }

    prevSpringLength = springLength;
    // A strong rebound damper can outweigh the spring; the floor at 0 keeps the suspension from
    // pulling the body down.
    currentSuspensionForce = std::max(0.0f, springCurrentForce + damperCurrentForce);
    return currentSuspensionForce;
}

}  // namespace Game
