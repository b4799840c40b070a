/*
 * Answers time queries from the current engine's clock, or from an idle one when there is no
 * engine. The delta times and time() switch to fixed-step values while inFixedStep is set.
 */
#include "platform/engine/time.h"

#include "platform/engine/engine_loop.h"

namespace rt {

namespace {
const Clock& CurrentClock() {
    static const Clock idle;
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->clock() : idle;
}
}  // namespace

float Time::deltaTime() {
    const Clock& c = CurrentClock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    const Clock& c = CurrentClock();
    return c.inFixedStep ? fixedUnscaledDeltaTime() : c.unscaledDeltaTime;
}
float Time::fixedDeltaTime() { return CurrentClock().fixedDeltaTime; }
float Time::fixedUnscaledDeltaTime() {
    const Clock& c = CurrentClock();
    // At scale 0.5 a step of 0.02 stands for 0.04 real seconds; at scale 0 the plain step avoids a
    // division by zero.
    return c.timeScale > 0 ? c.fixedDeltaTime / c.timeScale : c.fixedDeltaTime;
}
float Time::timeScale() { return CurrentClock().timeScale; }
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, and without a current engine the call does nothing.
    if (Engine* engine = Engine::Current()) engine->clock().timeScale = scale < 0 ? 0 : scale;
}
double Time::time() {
    const Clock& c = CurrentClock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
double Time::unscaledTime() { return CurrentClock().unscaledTime; }
std::int64_t Time::frameCount() { return CurrentClock().frameCount; }
bool Time::inFixedTimeStep() { return CurrentClock().inFixedStep; }

}  // namespace rt
