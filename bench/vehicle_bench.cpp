// Cost of the ray-cast wheels in a physics step: a 1,000 kg box on four default wheels resting on a box
// ground, with 20 kinematic boxes driven along closed lane splines nearby (traffic stand-ins the wheel rays
// must not see). Reported per step: time, rays per second and heap allocations (must be 0 once warm).
// The wheels' own share is timed between two stopwatch components that run first and last in the
// fixed update, and compared with Bullet's btRaycastVehicle (four wheels, same box and ground), whose
// updateVehicle is timed alone; "wheel_cost_ratio" is ours per wheel over Bullet's per wheel. Bullet's
// vehicle also solves tyre friction, which ours leaves to the engine component.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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
            lane->SetPoints(LanePoints(i));
            lane->SetClosed(true);
            mover->transform()->SetPosition(lane->EvaluatePosition(0));
            movers.push_back(moverBody);
            lanes.push_back(lane);
        }
    }
    ~WheeledBoxScene() { engine.reset(); }

    void Step() {
        ++steps;
        // Once round a lane in about 12.5 s, as a traffic car would follow its lane spline.
        const double percent = std::fmod(static_cast<double>(steps) * kStep * 0.08, 1.0);
        for (size_t i = 0; i < movers.size(); ++i) movers[i]->MovePosition(lanes[i]->EvaluatePosition(percent));
        engine->Frame(kStep);
    }

    int RaysPerStep() const {
        int rays = 0;
        for (const Game::WheelController* wheel : wheels) {
            rays += static_cast<int>(std::ceil(static_cast<float>(wheel->Wheel().RaycastCount()) / 3.0f));
        }
        return rays;
    }

    // Closed lanes of eight points on 8 m circles round centres 25 m apart, well clear of the wheeled
    // box at the origin; each starts at another angle.
    static std::vector<rt::SplinePoint> LanePoints(int index) {
        const float cx = 25.0f * static_cast<float>(index % 5 - 2);
        const float cz = 25.0f * static_cast<float>(index / 5 + 1);
        std::vector<rt::SplinePoint> points;
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(index) + static_cast<float>(k) * 0.785398f;  // rad
            rt::SplinePoint point;
            point.position = {cx + 8 * std::cos(angle), 0.75f, cz + 8 * std::sin(angle)};
            points.push_back(point);
        }
        return points;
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

// btRaycastVehicle on the same box and ground, with springs close to ours (10,000 N/m per wheel).
class BulletVehicleScene {
public:
    BulletVehicleScene()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          groundShape(btVector3(100, 0.5f, 100)),
          boxShape(btVector3(kBoxHalfExtents.x, kBoxHalfExtents.y, kBoxHalfExtents.z)),
          raycaster(&world) {
        world.setGravity(btVector3(0, -9.81f, 0));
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

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape groundShape;
    btBoxShape boxShape;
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

// The reference's whole step (vehicle update and world step), for scale.
void BM_VehicleBulletReferenceStep(benchmark::State& state) {
    BulletVehicleScene reference;
    for (int i = 0; i < kWarmSteps; ++i) reference.Step();
    for (auto _ : state) reference.Step();
    benchmark::DoNotOptimize(reference.chassis->getCenterOfMassPosition());
}
BENCHMARK(BM_VehicleBulletReferenceStep)->Unit(benchmark::kMicrosecond);

}  // namespace
