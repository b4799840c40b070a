// Cost of the ray-cast wheels in a physics step: a 1,000 kg box on four default wheels resting on a box
// ground, with 20 kinematic boxes driven along closed lane splines nearby (traffic stand-ins the wheel rays
// must not see). Reported per step: time, rays per second and heap allocations (must be 0 once warm).
// The wheels' own share is timed between two stopwatch components that run first and last in the
// fixed update, and compared with Bullet's btRaycastVehicle (four wheels, same box and ground), whose
// updateVehicle is timed alone; "wheel_cost_ratio" is ours per wheel over Bullet's per wheel. Bullet's
// vehicle also solves tyre friction, which ours leaves to the engine component.
// The whole step is compared with the same scene written straight against Bullet (same bodies, shapes,
// pair filter and rays), the two stepped in turn in one run: "same_work_ratio".

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/alloc_counter.h"
#include "platform/engine.h"
#include "platform/json/record_io.h"
#include "platform/physics.h"
#include "platform/splines.h"
#include "vehicle/wheel_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;     // s, the engine's default fixed step
constexpr float kBodyMass = 1000;  // kg
constexpr int kMovers = 20;
constexpr int kWarmSteps = 300;  // lets the box settle and every buffer grow
constexpr int kReferenceSteps = 3000;
const rt::Vector3 kBoxHalfExtents{1, 0.25f, 2};  // m
const rt::Vector3 kWheelPoints[] = {{-0.8f, -0.25f, -1.6f},
                                    {0.8f, -0.25f, -1.6f},
                                    {-0.8f, -0.25f, 1.6f},
                                    {0.8f, -0.25f, 1.6f}};  // wheel roots in the box's frame (m)
constexpr int kWheelCount = 4;
constexpr int kRaysPerWheel = 9;  // ceil(25 / 3): the default wheel's raycastCount of 25
constexpr int kLaneSamples = 10;  // a Spline's default arc-length samples per segment

// Closed lanes of eight points on 8 m circles round centres 25 m apart, well clear of the wheeled box at
// the origin; each starts at another angle.
std::vector<rt::CurvePoint> LaneCurvePoints(int index) {
    const float cx = 25.0f * static_cast<float>(index % 5 - 2);
    const float cz = 25.0f * static_cast<float>(index / 5 + 1);
    std::vector<rt::CurvePoint> points;
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(index) + static_cast<float>(k) * 0.785398f;  // rad
        rt::CurvePoint point;
        point.position = {cx + 8 * std::cos(angle), 0.75f, cz + 8 * std::sin(angle)};
        points.push_back(point);
    }
    return points;
}

// Where the movers are on their lanes at a step: once round in about 12.5 s, as a traffic car would
// follow its lane spline.
double LanePercent(long long step) {
    return std::fmod(static_cast<double>(step) * kStep * 0.08, 1.0);
}

// Our physics world's broadphase filter: layer groups and masks both ways, and at least one side moved by
// physics (static and kinematic objects never pair).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
        if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
        auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject());
    }
};

// Adds the time between its own fixed update and the matching Stop's to `total`.
class StopwatchStart : public rt::Component {
public:
    int ExecutionOrder() const override { return -1000; }
    Clock::time_point started;

protected:
    void FixedUpdate() override { started = Clock::now(); }
};

class StopwatchStop : public rt::Component {
public:
    int ExecutionOrder() const override { return 1000; }
    StopwatchStart* start = nullptr;
    std::chrono::duration<double, std::micro> total{0};

protected:
    void FixedUpdate() override { total += Clock::now() - start->started; }
};

class WheeledBoxScene {
public:
    WheeledBoxScene() {
        engine = std::make_unique<rt::Engine>();
        scene = engine->CreateScene("VehicleBench");

        rt::GameObject* ground = scene->CreateGameObject("Ground");
        ground->SetLayer(rt::Layers::Ground);
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<rt::BoxCollider>()->SetSize({200, 1, 200});

        rt::GameObject* box = scene->CreateGameObject("Box");
        box->SetLayer(rt::Layers::Bus);
        box->transform()->SetPosition({0, 1.0f, 0});
        box->AddComponent<rt::BoxCollider>()->SetSize(kBoxHalfExtents * 2.0f);
        body = box->AddComponent<rt::Rigidbody>();
        body->SetMass(kBodyMass);

        Game::Wheel wheel;
        rt::ReadRecordText(R"({"raycastLayerMask": 256})", wheel, "bench wheel");  // the ground layer
        for (const rt::Vector3& point : kWheelPoints) {
            rt::GameObject* object = scene->CreateGameObject("Wheel");
            object->transform()->SetParent(box->transform(), false);
            object->transform()->SetLocalPosition(point);
            auto* controller = object->AddComponent<Game::WheelController>();
            controller->SetParentRigidbody(body);
            controller->SetWheel(wheel);
            controller->MutableSuspension().SetSuspensionSetting(&setting);
            wheels.push_back(controller);
        }

        rt::GameObject* timing = scene->CreateGameObject("Stopwatch");
        auto* start = timing->AddComponent<StopwatchStart>();
        stopwatch = timing->AddComponent<StopwatchStop>();
        stopwatch->start = start;

        for (int i = 0; i < kMovers; ++i) {
            rt::GameObject* mover = scene->CreateGameObject("Mover");
            mover->SetLayer(rt::Layers::Car);
            mover->AddComponent<rt::BoxCollider>()->SetSize({2, 1.5f, 4});
            auto* moverBody = mover->AddComponent<rt::Rigidbody>();
            moverBody->SetIsKinematic(true);
            rt::Spline* lane = scene->CreateGameObject("Lane")->AddComponent<rt::Spline>();
            std::vector<rt::SplinePoint> points;
            for (const rt::CurvePoint& curvePoint : LaneCurvePoints(i)) {
                rt::SplinePoint point;
                point.position = curvePoint.position;
                points.push_back(point);
            }
            lane->SetPoints(std::move(points));
            lane->SetClosed(true);
            mover->transform()->SetPosition(lane->EvaluatePosition(0));
            movers.push_back(moverBody);
            lanes.push_back(lane);
        }
    }
    ~WheeledBoxScene() { engine.reset(); }

    void Step() {
        ++steps;
        const double percent = LanePercent(steps);
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->MovePosition(lanes[i]->EvaluatePosition(percent));
        engine->Frame(kStep);
    }

    int RaysPerStep() const {
        int rays = 0;
        for (const Game::WheelController* wheel : wheels) {
            rays += static_cast<int>(std::ceil(static_cast<float>(wheel->Wheel().RaycastCount()) / 3.0f));
        }
        return rays;
    }

    // Rays of the last step that hit the ground, cast again: they see only the static ground, so they hit
    // as they did in the step.
    int GroundHitsLastStep() const {
        int hits = 0;
        for (const Game::WheelController* wheel : wheels) {
            for (const rt::RaycastCommand& c : wheel->RaycastCommands()) {
                rt::RaycastHit hit;
                hits += rt::Physics::Raycast(c.from, c.direction, c.distance, c.layerMask, hit) ? 1 : 0;
            }
        }
        return hits;
    }

    Game::WheelSuspensionSetting setting;
    std::unique_ptr<rt::Engine> engine;
    rt::Scene* scene = nullptr;
    rt::Rigidbody* body = nullptr;
    std::vector<Game::WheelController*> wheels;
    std::vector<rt::Rigidbody*> movers;
    std::vector<rt::Spline*> lanes;
    StopwatchStop* stopwatch = nullptr;
    long long steps = 0;
};

// A Bullet world of its own with the ground and the box's shapes, for the references written straight
// against Bullet.
struct BareBulletWorld {
    BareBulletWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btBoxShape boxShape{btVector3(kBoxHalfExtents.x, kBoxHalfExtents.y, kBoxHalfExtents.z)};
};

// btRaycastVehicle on the same box and ground, with springs close to ours (10,000 N/m per wheel).
class BulletVehicleScene : BareBulletWorld {
public:
    BulletVehicleScene() : raycaster(&world) {
        btTransform groundPose(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
        groundMotion = std::make_unique<btDefaultMotionState>(groundPose);
        ground = std::make_unique<btRigidBody>(0, groundMotion.get(), &groundShape);
        world.addRigidBody(ground.get());

        btVector3 inertia;
        boxShape.calculateLocalInertia(kBodyMass, inertia);
        boxMotion = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
        chassis = std::make_unique<btRigidBody>(kBodyMass, boxMotion.get(), &boxShape, inertia);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 10;  // per kg of chassis: 10,000 N/m per wheel
        tuning.m_suspensionCompression = 2.4f;
        tuning.m_suspensionDamping = 2.6f;
        tuning.m_maxSuspensionTravelCm = 50;
        tuning.m_maxSuspensionForce = 20000;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const rt::Vector3& p : kWheelPoints) {
            vehicle->addWheel(btVector3(p.x, p.y, p.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.5f, 0.5f,
                              tuning, false);
        }
        // Stepped by hand below, so its update is timed on its own.
    }
    ~BulletVehicleScene() {
        world.removeRigidBody(chassis.get());
        world.removeRigidBody(ground.get());
    }

    std::chrono::duration<double, std::micro> Step() {
        const Clock::time_point start = Clock::now();
        vehicle->updateVehicle(kStep);
        const std::chrono::duration<double, std::micro> vehicleTime = Clock::now() - start;
        world.stepSimulation(kStep, 0);
        return vehicleTime;
    }

    std::unique_ptr<btDefaultMotionState> groundMotion;
    std::unique_ptr<btRigidBody> ground;
    std::unique_ptr<btDefaultMotionState> boxMotion;
    std::unique_ptr<btRigidBody> chassis;
    btDefaultVehicleRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// Bullet's vehicle update per wheel (us), after the same warm-up as ours.
double BulletMicrosecondsPerWheel() {
    BulletVehicleScene reference;
    for (int i = 0; i < kWarmSteps; ++i) reference.Step();
    std::chrono::duration<double, std::micro> total{0};
    for (int i = 0; i < kReferenceSteps; ++i) total += reference.Step();
    return total.count() / (kReferenceSteps * kWheelCount);
}

void BM_VehiclePhysicsStep(benchmark::State& state) {
    WheeledBoxScene scene;
    for (int i = 0; i < kWarmSteps; ++i) scene.Step();
    scene.stopwatch->total = {};

    const std::uint64_t allocationsBefore = Game::App::AllocationCount();
    const Clock::time_point start = Clock::now();
    std::int64_t steps = 0;
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const std::uint64_t allocations = Game::App::AllocationCount() - allocationsBefore;
    benchmark::DoNotOptimize(scene.body->position());

    const double stepCount = static_cast<double>(steps);
    state.counters["us_per_step"] = elapsed.count() * 1e6 / stepCount;
    state.counters["rays_per_second"] = scene.RaysPerStep() * stepCount / elapsed.count();
    state.counters["allocs_per_step"] =
        Game::App::AllocationCountingEnabled() ? static_cast<double>(allocations) / stepCount : -1.0;
    const double oursPerWheel = scene.stopwatch->total.count() / (stepCount * kWheelCount);
    const double bulletPerWheel = BulletMicrosecondsPerWheel();
    state.counters["wheel_us"] = oursPerWheel;
    state.counters["bullet_wheel_us"] = bulletPerWheel;
    state.counters["wheel_cost_ratio"] = oursPerWheel / bulletPerWheel;
}
BENCHMARK(BM_VehiclePhysicsStep)->Unit(benchmark::kMicrosecond);

// WheeledBoxScene written straight against Bullet: the objects, shapes, pair filter and rays our physics
// world hands Bullet for it, with no engine, components or sync in between. The wheels are plain
// spring-dampers over the same nine rays per wheel (the wheel controller's diameters of its circle), so
// the box rides at about our height and the same rays reach the ground.
class SameWorkBulletScene : BareBulletWorld {
public:
    SameWorkBulletScene() : moverShape(btVector3(1, 0.75f, 2)) {
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);

        ground.setCollisionShape(&groundShape);
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&ground, rt::LayerBit(rt::Layers::Ground), rt::kAllLayers);

        btVector3 inertia;
        boxShape.calculateLocalInertia(kBodyMass, inertia);
        chassis = std::make_unique<btRigidBody>(kBodyMass, nullptr, &boxShape, inertia);
        chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
        chassis->setSleepingThresholds(0.1f, 0.1f);
        // Our default angular drag of 0.05 /s as Bullet damping for a 0.02 s step.
        chassis->setDamping(0, 1 - std::pow(1 + 0.05f * kStep, -1 / kStep));
        world.addRigidBody(chassis.get(), rt::LayerBit(rt::Layers::Bus), rt::kAllLayers);

        for (int i = 0; i < kMovers; ++i) {
            lanes[static_cast<size_t>(i)].Build(LaneCurvePoints(i), rt::SplineType::CatmullRom, true,
                                                kLaneSamples);
            auto mover = std::make_unique<btRigidBody>(0, nullptr, &moverShape);
            mover->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            mover->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                 ToBt(lanes[static_cast<size_t>(i)].EvaluatePosition(0))));
            mover->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(mover.get(), rt::LayerBit(rt::Layers::Car), rt::kAllLayers);
            movers.push_back(std::move(mover));
        }
    }
    ~SameWorkBulletScene() {
        for (auto& mover : movers) world.removeRigidBody(mover.get());
        world.removeRigidBody(chassis.get());
        world.removeCollisionObject(&ground);
        // The filter goes before the world it was handed to.
        world.getPairCache()->setOverlapFilterCallback(nullptr);
    }

    void Step() {
        ++steps;
        const double percent = LanePercent(steps);
        for (size_t i = 0; i < movers.size(); ++i) {
            movers[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), ToBt(lanes[i].EvaluatePosition(percent))));
        }
        raysLastStep = hitsLastStep = 0;
        for (int w = 0; w < kWheelCount; ++w) UpdateWheel(w);
        world.stepSimulation(kStep, 0, kStep);
    }

    int raysLastStep = 0;
    int hitsLastStep = 0;
    std::unique_ptr<btRigidBody> chassis;

private:
    // Bullet's closest-hit test, asking only the ray's mask (the ground layer).
    struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return (proxy->m_collisionFilterGroup & rt::LayerBit(rt::Layers::Ground)) != 0;
        }
    };

    void UpdateWheel(int w) {
        // m: the default wheel and suspension; the wheel sinks by kSkin, as deep as ours settle, so the
        // same one ray per wheel keeps the ground
        constexpr float kRadius = 0.5f, kMaxLength = 0.5f, kSkin = 0.015f;
        // N/m, N s/m: rests at our ride height, damped on the root's own speed so it settles like ours
        constexpr float kStiffness = 10000, kDamping = 3000;
        const btTransform& pose = chassis->getWorldTransform();
        const btVector3 up = pose.getBasis().getColumn(1);
        const btVector3 right = pose.getBasis().getColumn(0);
        const btVector3 forward = pose.getBasis().getColumn(2);
        const btVector3 root = pose * ToBt(kWheelPoints[w]);
        float& length = springLength[static_cast<size_t>(w)];
        const btVector3 centre = root - up * length;
        float lowest = -1;  // depth of the deepest hit below the root (m)
        for (int i = 0; i < kRaysPerWheel; ++i) {
            // From the rim behind the centre through it, as the wheel controller casts them.
            const btVector3 direction = forward.rotate(right, btScalar(i) * SIMD_2_PI / kRaysPerWheel);
            const btVector3 from = centre - direction * kRadius, to = centre + direction * kRadius;
            GroundRay ray(from, to);
            world.rayTest(from, to, ray);
            ++raysLastStep;
            if (!ray.hasHit()) continue;
            ++hitsLastStep;
            lowest = std::max(lowest, float(up.dot(root - ray.m_hitPointWorld)));
        }
        if (lowest < 0) {
            length = kMaxLength;
            return;
        }
        length = std::clamp(lowest - kRadius + kSkin, 0.0f, kMaxLength);
        const btVector3 arm = root - chassis->getCenterOfMassPosition();
        const float speed = chassis->getVelocityInLocalPoint(arm).dot(up);
        const float force = kStiffness * (kMaxLength - length) - kDamping * speed;
        chassis->applyForce(up * std::max(force, 0.0f), arm);
        chassis->activate(true);
    }

    static btVector3 ToBt(const rt::Vector3& v) { return btVector3(v.x, v.y, v.z); }

    PairFilter filter;
    btBoxShape moverShape;
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> movers;
    std::array<rt::SplineCurve, kMovers> lanes;
    std::array<float, kWheelCount> springLength{0.5f, 0.5f, 0.5f, 0.5f};
    long long steps = 0;
};

// Our step and the same work in bare Bullet, stepped in turn (the order swapped every step), so both
// see the same machine load; "same_work_ratio" is our time over Bullet's. Both report the rays and
// ground hits of their last step: equal counts show the comparison is like for like.
void BM_VehicleStepAgainstSameWorkBullet(benchmark::State& state) {
    WheeledBoxScene ours;
    SameWorkBulletScene bare;
    for (int i = 0; i < kWarmSteps; ++i) {
        ours.Step();
        bare.Step();
    }
    std::chrono::duration<double, std::micro> oursTotal{0}, bareTotal{0};
    std::int64_t steps = 0;
    for (auto _ : state) {
        const bool oursFirst = steps % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const Clock::time_point start = Clock::now();
            if ((turn == 0) == oursFirst) {
                ours.Step();
                oursTotal += Clock::now() - start;
            } else {
                bare.Step();
                bareTotal += Clock::now() - start;
            }
        }
        ++steps;
    }
    benchmark::DoNotOptimize(ours.body->position());
    benchmark::DoNotOptimize(bare.chassis->getCenterOfMassPosition());
    const double n = static_cast<double>(steps);
    state.counters["us_per_step"] = oursTotal.count() / n;
    state.counters["bullet_us_per_step"] = bareTotal.count() / n;
    state.counters["same_work_ratio"] = oursTotal / bareTotal;
    state.counters["rays"] = ours.RaysPerStep();
    state.counters["bullet_rays"] = bare.raysLastStep;
    // Counted after the timed loop: casting ours again syncs our world.
    state.counters["hits"] = ours.GroundHitsLastStep();
    state.counters["bullet_hits"] = bare.hitsLastStep;
    state.counters["height"] = ours.body->position().y;
    state.counters["bullet_height"] = bare.chassis->getCenterOfMassPosition().y();
}
// A fixed length: the wheels have no tyre grip, so over many minutes either box may slide off its ground.
BENCHMARK(BM_VehicleStepAgainstSameWorkBullet)->Unit(benchmark::kMicrosecond)->Iterations(10000);

}  // namespace
