#include "app/level_play/traffic_view.h"

#include <algorithm>
#include <numeric>

#include "bus/bus_speed_meter.h"
#include "bus/player_bus_entity.h"
#include "level/bus_route.h"
#include "npc/car_element.h"
#include "npc/car_entity.h"
#include "npc/car_fix_on_route.h"
#include "npc/npc_car_setting.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/splines/spline.h"

namespace Game::App {
namespace {

float Horizontal(const rt::Vector3& a, const rt::Vector3& b) {
    return glm::length(rt::Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

TrafficView::TrafficView(const BusRoute& route) : route_(route) {
    const rt::Spline* road = route.SplineComputer();
    routeLength_ = road->CalculateLength();
    constexpr double kStep = 0.5;  // m between route samples when looking for a crossing
    for (const rt::ObjectRef<CarElement>& ref : route.NpcCarInThisRoute()) {
        const CarElement* element = ref.Get();
        if (element == nullptr || element->SplineComputer() == nullptr) continue;
        const rt::Spline* lane = element->SplineComputer();
        float best = 1e9f;
        double bestDistance = 0, bestPercent = 0;
        sample_.percent = 0;
        for (double s = 0; s <= routeLength_; s += kStep) {
            const rt::Vector3 p = road->EvaluatePosition(road->Travel(0.0, s));
            lane->Project(p, sample_.percent, sample_);  // the last step's answer is near
            const float d = Horizontal(p, sample_.position);
            if (d < best) {
                best = d;
                bestDistance = s;
                bestPercent = sample_.percent;
            }
        }
        if (best > 4.0f) continue;
        lanes_.push_back(Lane{element, bestPercent, lane->CalculateLength()});
        const rt::Vector3 roadAt = road->EvaluatePosition(road->Travel(0.0, bestDistance));
        const rt::Vector3 roadAhead = road->EvaluatePosition(road->Travel(0.0, bestDistance + 1.0));
        const rt::Vector3 laneAlong = lane->EvaluatePosition(1.0) - lane->EvaluatePosition(0.0);
        const rt::Vector2 r = glm::normalize(rt::Vector2(roadAhead.x - roadAt.x, roadAhead.z - roadAt.z));
        const rt::Vector2 l = glm::normalize(rt::Vector2(laneAlong.x, laneAlong.z));
        const float sine = std::max(0.2f, std::abs(r.x * l.y - r.y * l.x));
        crossings_.push_back(
            RouteCrossing{static_cast<float>(bestDistance), {}, sine, std::abs(glm::dot(r, l))});
    }
}

BusOnRoute TrafficView::Bus(const PlayerBusEntity& bus) const {
    // The bus drives on from where it was seen last frame, so the search starts there.
    busPercent_ = route_.SplineComputer()->ProjectPercent(bus.CachedTransform()->position(), busPercent_);
    const BusSpeedMeter* meter = bus.GetComponent<BusSpeedMeter>(BusSpeedMeter::UniqueId());
    const float speed = meter != nullptr ? meter->Speed() : 0.0f;
    return BusOnRoute{static_cast<float>(busPercent_ * routeLength_), speed};
}

const std::vector<RouteCrossing>& TrafficView::Refresh() {
    for (size_t i = 0; i < lanes_.size(); ++i) {
        const Lane& lane = lanes_[i];
        std::vector<CarApproach>& cars = crossings_[i].cars;
        cars.clear();
        const NPCCarSetting* setting = lane.element->NPCCarSetting();
        if (setting == nullptr) continue;
        // Cars move a fixed distance per physics step.
        const float speed = setting->NpcSpeed() / rt::Time::fixedDeltaTime();
        const float entryToCrossing = static_cast<float>(lane.crossingPercent * lane.length);
        const rt::Spline* spline = lane.element->SplineComputer();
        for (const auto& entry : lane.element->AllCar) {
            const CarEntity* car = entry.Get();
            if (car == nullptr) continue;
            // A driven car was last put on its lane by its own fix, and nothing moves it between the
            // physics steps and this read: its fraction is that fix's. A stopped car (the crash strips
            // its components) is looked for on the lane. The id names the class, so the cast is safe.
            const auto* fix = static_cast<const CarFixOnRoute*>(car->GetComponent(CarFixOnRoute::UniqueId()));
            double percent = 0;
            if (fix != nullptr) {
                percent = fix->PathPercent;
            } else {
                spline->Project(car->CachedTransform()->position(), sample_);
                percent = sample_.percent;
            }
            const float travelled = static_cast<float>(percent * lane.length);
            cars.push_back(
                CarApproach{entryToCrossing - travelled, lane.element->IsCollision ? 0.0f : speed});
        }
        if (!lane.element->IsAction || lane.element->IsCollision) continue;
        if (lane.element->LoadingId()) cars.push_back(CarApproach{entryToCrossing, speed});
        if (lane.element->IntervalTime() >= 0) {
            const float untilNext = std::max(0.0f, lane.element->SpawnTime()) + lane.element->IntervalTime();
            cars.push_back(CarApproach{entryToCrossing + speed * untilNext, speed});
        }
    }
    return crossings_;
}

}  // namespace Game::App
