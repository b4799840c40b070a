// Frame cost of the GL backend on a representative street: ground, a curved road ribbon, 30
// buildings, the bus (body, windows, four wheels), five cars, three passengers and a sun with soft
// shadows, rendered off screen through the real pipeline (gathering and culling included) and waited
// for with glFinish, so the time is what the frame costs the machine (Mesa llvmpipe here). The town
// case fills a 320 m street with as many renderers as the largest level (about 830: houses with roofs,
// windows and doors, trees, lamps, traffic, people), most of them out of the camera's sight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/alloc_counter.h"
#include "gl_bench_support.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/splines/spline.h"
#include "platform/splines/spline_mesh.h"

namespace {

using rt::Color;
using rt::Vector3;

// Wall colours, picked with `% 6` in Build and AddHouse; a change in length has to be carried to
// both.
const Color kPalette[] = {{0.95f, 0.55f, 0.45f, 1}, {0.98f, 0.85f, 0.45f, 1}, {0.55f, 0.75f, 0.95f, 1},
                          {0.85f, 0.6f, 0.9f, 1},   {0.95f, 0.95f, 0.9f, 1},  {0.5f, 0.85f, 0.75f, 1}};

// Builds the two test scenes from a few shared meshes and flat-coloured materials. Build and
// BuildTown are the entry points, and the Add methods place one kind of object each. Positions,
// heights and colours come from index arithmetic rather than random numbers, so each run renders
// the same scene and timings can be compared.
struct Street {
    std::vector<std::shared_ptr<rt::Material>> materials;
    // One metre on each side and centred on its origin, so a part's scale is its size in metres
    // and a box standing on the ground sits at half its height.
    std::shared_ptr<rt::Mesh> unitBox = rt::MeshPrimitives::Box({1, 1, 1});
    std::shared_ptr<rt::Mesh> wheel = rt::MeshPrimitives::Cylinder(0.5f, 0.4f, 12);
    std::shared_ptr<rt::Mesh> person = rt::MeshPrimitives::Capsule(0.3f, 1.7f, 10);
    std::shared_ptr<rt::Mesh> trunk = rt::MeshPrimitives::Cylinder(0.2f, 2.0f, 8);
    std::shared_ptr<rt::Mesh> crown = rt::MeshPrimitives::Sphere(1.4f, 10);
    std::shared_ptr<rt::Mesh> roof = rt::MeshPrimitives::Cone(0.5f, 1.0f, 4);

    // Makes a new material on every call, even for a colour used before. Objects share one only
    // where the caller keeps the result and passes it on, so where Paint is called decides how
    // many materials the scene has.
    std::shared_ptr<rt::Material> Paint(Color base, Color emission = {0, 0, 0, 1}) {
        auto material = std::make_shared<rt::Material>("bench");
        material->SetColor("_BaseColor", base);
        material->SetColor("_EmissionColor", emission);
        materials.push_back(material);
        return material;
    }
    rt::GameObject* Add(rt::Scene& scene, const char* name, std::shared_ptr<rt::Mesh> mesh,
                        const Vector3& position, const Vector3& scale, std::shared_ptr<rt::Material> material,
                        rt::Transform* parent = nullptr, const Vector3& euler = {0, 0, 0}) {
        rt::GameObject* object = scene.CreateGameObject(name);
        // The parent is set before the pose, so the position, scale and angles below are relative
        // to it; without a parent they are relative to the world.
        if (parent != nullptr) object->transform()->SetParent(parent, false);
        object->transform()->SetLocalPosition(position);
        object->transform()->SetLocalScale(scale);
        object->transform()->SetLocalEulerAngles(euler);
        auto* renderer = object->AddComponent<rt::MeshRenderer>();
        renderer->SetMesh(std::move(mesh));
        renderer->SetSharedMaterial(std::move(material));
        return object;
    }

    // A road through `points` (y = 2 cm) on a ground of `groundSize` metres centred at `groundCenter`.
    void AddGroundAndRoad(rt::Scene& scene, const std::vector<Vector3>& points, float groundSize,
                          const Vector3& groundCenter) {
        Add(scene, "Ground", rt::MeshPrimitives::Plane({groundSize, groundSize}), groundCenter, {1, 1, 1},
            Paint({0.45f, 0.75f, 0.35f, 1}));
        rt::GameObject* road = scene.CreateGameObject("Road");
        auto* spline = road->AddComponent<rt::Spline>();
        std::vector<rt::SplinePoint> splinePoints;
        for (Vector3 p : points) splinePoints.push_back(rt::SplinePoint{p, std::nullopt, 1.0f});
        spline->SetPoints(std::move(splinePoints));
        spline->SetSampleRate(16);
        auto* ribbon = road->AddComponent<rt::SplineMesh>();
        ribbon->SetSpline(spline);
        ribbon->SetWidth(9.0f);
        // Points, sample rate and width are all set before the ribbon's mesh is read, because the
        // renderer gets a mesh made from this one reading.
        auto roadMesh = std::make_shared<rt::Mesh>(ribbon->mesh(), "Road");
        auto* roadRenderer = road->AddComponent<rt::MeshRenderer>();
        roadRenderer->SetMesh(roadMesh);
        roadRenderer->SetSharedMaterial(Paint({0.32f, 0.33f, 0.38f, 1}));
    }

    // The bus stands at the origin, 10 m long along z with its rear at z = -5, and its parts are
    // children placed relative to it.
    void AddBus(rt::Scene& scene) {
        rt::GameObject* bus = scene.CreateGameObject("Bus");
        bus->transform()->SetPosition({0, 0, 0});
        Add(scene, "Body", unitBox, {0, 1.9f, 0}, {2.6f, 2.6f, 10}, Paint({1.0f, 0.78f, 0.15f, 1}),
            bus->transform());
        // 5 cm wider than the body, so the glass stands 2.5 cm proud on each side instead of
        // sharing a plane with it, which would flicker.
        Add(scene, "Windows", unitBox, {0, 2.5f, 0.3f}, {2.65f, 0.9f, 8.6f}, Paint({0.2f, 0.35f, 0.55f, 1}),
            bus->transform());
        // Centred 2 cm behind the rear face and 5 cm deep, so it sticks out 4.5 cm. The red
        // emission of 2.5 goes past 1, which gives the HDR cases bright values to carry.
        Add(scene, "BrakeLights", unitBox, {0, 1.2f, -5.02f}, {2.0f, 0.3f, 0.05f},
            Paint({0.3f, 0, 0, 1}, {2.5f, 0.2f, 0.1f, 1}), bus->transform());
        for (int i = 0; i < 4; ++i) {
            // i = 0 and 1 are the left and right wheels at z = 3.2, 2 and 3 those at z = -3.2.
            float x = i % 2 == 0 ? -1.3f : 1.3f;
            float z = i < 2 ? 3.2f : -3.2f;
            // The quarter turn about z lays the cylinder's axis across the bus as an axle. With a
            // radius of 0.5 and a centre at y = 0.5 the wheel just touches the ground.
            Add(scene, "Wheel", wheel, {x, 0.5f, z}, {1, 1, 1}, Paint({0.15f, 0.15f, 0.17f, 1}),
                bus->transform(), {0, 0, 90});
        }
    }

    // `count` cars in alternating lanes from z = 16 m, `spacing` metres apart.
    void AddCars(rt::Scene& scene, int count, float spacing) {
        const Color carColors[] = {{0.9f, 0.25f, 0.25f, 1},
                                   {0.25f, 0.5f, 0.95f, 1},
                                   {0.95f, 0.95f, 0.95f, 1},
                                   {0.3f, 0.8f, 0.4f, 1},
                                   {0.95f, 0.5f, 0.15f, 1}};
        for (int i = 0; i < count; ++i) {
            rt::GameObject* car = scene.CreateGameObject("Car");
            car->transform()->SetPosition(
                {i % 2 == 0 ? 2.2f : -2.2f, 0, 16.0f + static_cast<float>(i) * spacing});
            // One material for both the body and the cabin of a car; the next car gets its own.
            auto paint = Paint(carColors[i % 5]);
            Add(scene, "CarBody", unitBox, {0, 0.7f, 0}, {1.8f, 0.8f, 4.0f}, paint, car->transform());
            Add(scene, "CarCabin", unitBox, {0, 1.35f, -0.2f}, {1.6f, 0.6f, 2.2f}, paint, car->transform());
        }
    }

    // `count` people in little groups beside the road from z = 8 m, `spacing` metres apart.
    void AddPassengers(rt::Scene& scene, int count, float spacing) {
        const Color shirts[] = {{0.9f, 0.4f, 0.6f, 1}, {0.4f, 0.6f, 0.9f, 1}, {0.95f, 0.8f, 0.3f, 1}};
        for (int i = 0; i < count; ++i) {
            // x cycles through 6, 7.2 and 8.4 m. The capsule is 1.7 m tall, so a centre at 0.85
            // puts its foot on the ground.
            Add(scene, "Passenger", person,
                {6.0f + static_cast<float>(i % 3) * 1.2f, 0.85f, 8.0f + static_cast<float>(i) * spacing},
                {1, 1, 1}, Paint(shirts[i % 3]));
        }
    }

    void AddSunAndCamera(rt::Scene& scene) {
        rt::GameObject* sun = scene.CreateGameObject("Sun");
        sun->transform()->SetRotation(rt::Euler(50, -35, 0));
        // The light asks for soft shadows in every case; the pipeline settings in BM_RenderStreet
        // turn them off for the plain ones.
        sun->AddComponent<rt::Light>()->SetShadows(rt::LightShadows::Soft);

        rt::GameObject* cameraObject = scene.CreateGameObject("Camera");
        // 8 m up and 8 m behind the rear of the bus, looking forward along the street over its
        // roof.
        cameraObject->transform()->SetPosition({0, 8, -13});
        cameraObject->transform()->LookAt({0, 1.5f, 8});
        cameraObject->AddComponent<rt::Camera>()->SetFarClipPlane(300.0f);
    }

    // The small scene has 52 renderers: ground, road, 30 buildings, 7 for the bus, 10 for the cars
    // and 3 passengers.
    void Build(rt::Scene& scene) {
        // A road curving away in front of the bus.
        AddGroundAndRoad(scene, {{0, 0.02f, -20}, {0, 0.02f, 20}, {12, 0.02f, 60}, {-10, 0.02f, 110}, {0, 0.02f, 160}},
                         400.0f, {0, 0, 60});
        for (int i = 0; i < 30; ++i) {
            float side = i % 2 == 0 ? -1.0f : 1.0f;
            // Integer division gives both buildings of a pair the same z, 11 m after the pair
            // before, from -10 to 144.
            float z = -10.0f + static_cast<float>(i / 2) * 11.0f;
            float height = 6.0f + static_cast<float>((i * 7) % 5) * 3.0f;
            // The 8 m shift is not multiplied by `side`: between z = 40 and 80 both rows move
            // towards +x, as the road does there on its way to x = 12. For example i = 10 gives z
            // = 45 and x = -16 + 8 = -8.
            float x = side * (14.0f + static_cast<float>((i * 3) % 4)) + (z > 40 && z < 80 ? 8.0f : 0.0f);
            Add(scene, "Building", unitBox, {x, height * 0.5f, z}, {8, height, 8}, Paint(kPalette[i % 6]));
        }
        AddBus(scene);
        AddCars(scene, 5, 12.0f);
        AddPassengers(scene, 3, 1.0f);
        AddSunAndCamera(scene);
    }

    // A house of five renderers: walls, a pyramid roof, two window bands and a door, facing the road.
    void AddHouse(rt::Scene& scene, const Vector3& position, float height, int style) {
        rt::GameObject* house = scene.CreateGameObject("House");
        house->transform()->SetPosition(position);
        // Mirrors the windows and the door, so that houses on either side turn them to the road at
        // x = 0.
        const float facing = position.x < 0 ? 1.0f : -1.0f;  // the road side, in x
        Add(scene, "Walls", unitBox, {0, height * 0.5f, 0}, {7, height, 7}, Paint(kPalette[style % 6]),
            house->transform());
        // A four-sided cone of radius 0.5 scaled by 10 has its corners 5 m from the axis, so its
        // sides are about 7.07 m long and just cover the 7 m walls. The 45 degree turn lines those
        // sides up with the walls.
        Add(scene, "Roof", roof, {0, height, 0}, {10, 3, 10}, Paint({0.6f, 0.25f, 0.2f, 1}), house->transform(),
            {0, 45, 0});
        const auto glass = Paint({0.25f, 0.4f, 0.6f, 1});
        for (int band = 0; band < 2; ++band) {
            // The walls end at 3.5 m; a 5 cm panel centred at 3.52 is sunk 5 mm into them and
            // stands out 4.5 cm. The bands sit at 35% and 70% of the house's height.
            Add(scene, "Windows", unitBox, {facing * 3.52f, height * (0.35f + 0.35f * static_cast<float>(band)), 0},
                {0.05f, 0.9f, 5}, glass, house->transform());
        }
        Add(scene, "Door", unitBox, {facing * 3.52f, 1.1f, 2.2f}, {0.05f, 2.2f, 1.2f}, Paint({0.4f, 0.25f, 0.15f, 1}),
            house->transform());
    }

    // The large scene has 833 renderers: 580 for houses, 128 for trees, 64 for lamps, 28 for cars,
    // 24 passengers, 7 for the bus, and the ground and road. Changing a loop count here changes
    // the load that the town case stands for.
    void BuildTown(rt::Scene& scene) {
        AddGroundAndRoad(scene, {{0, 0.02f, -20}, {0, 0.02f, 60}, {10, 0.02f, 140}, {-8, 0.02f, 220}, {0, 0.02f, 300}},
                         420.0f, {0, 0, 140});
        // Two rows of houses each side, 10 m apart along the street: 116 houses (580 renderers).
        for (int i = 0; i < 116; ++i) {
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            // Four houses share each z step: `i % 2` picks the side, `(i / 2) % 2` the near or far
            // row, `i / 4` the step. For example i = 6 is on the left in the far row, at x = -28
            // and z = -5, and is 10 m high.
            const float row = (i / 2) % 2 == 0 ? 15.0f : 28.0f;
            const float z = -15.0f + static_cast<float>(i / 4) * 10.0f;
            const float height = 5.0f + static_cast<float>((i * 7) % 5) * 2.5f;
            AddHouse(scene, {side * row, 0, z}, height, i);
        }
        // Trees along the kerbs, a lamp at every other one (2 renderers each).
        const auto bark = Paint({0.45f, 0.3f, 0.2f, 1});
        const auto leaves = Paint({0.3f, 0.65f, 0.3f, 1});
        const auto steel = Paint({0.5f, 0.5f, 0.55f, 1});
        const auto lampGlow = Paint({1, 0.95f, 0.7f, 1}, {1.2f, 1.1f, 0.6f, 1});
        for (int i = 0; i < 64; ++i) {
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const float z = -10.0f + static_cast<float>(i / 2) * 10.0f;
            Add(scene, "Trunk", trunk, {side * 8.5f, 1.0f, z}, {1, 1, 1}, bark);
            Add(scene, "Crown", crown, {side * 8.5f, 3.2f, z}, {1, 1, 1}, leaves);
            // `i / 2` numbers the pairs of trees, so both sides of every second pair get a lamp:
            // 32 in all, each 5 m further on, halfway to the next tree.
            if ((i / 2) % 2 != 0) continue;
            Add(scene, "LampPost", unitBox, {side * 6.0f, 2.5f, z + 5.0f}, {0.15f, 5, 0.15f}, steel);
            Add(scene, "Lamp", unitBox, {side * 6.0f, 5.1f, z + 5.0f}, {0.5f, 0.3f, 0.5f}, lampGlow);
        }
        AddBus(scene);
        AddCars(scene, 14, 20.0f);
        AddPassengers(scene, 24, 12.0f);
        AddSunAndCamera(scene);
    }
};

void BM_RenderStreet(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool rich = state.range(2) != 0;  // shadows (soft) and HDR on
    const bool town = state.range(3) != 0;
    // Declared outside the block below, so the pipeline, the street and the engine are gone before
    // the GL context they draw with. On null the benchmark is already marked as skipped, and
    // returning is enough.
    auto context = bench::MakeGlContext(state, width, height);
    if (context == nullptr) return;
    {
        rt::Engine engine;
        rt::Scene* scene = engine.CreateScene("Bench");
        rt::RenderPipeline& pipeline = bench::InstallGlPipeline(engine, *context);
        // Set before the warm-up frames, so that those frames prepare what the timed ones use.
        pipeline.settings().supportsHDR = rich;
        pipeline.settings().mainLightShadows = rich;
        pipeline.settings().softShadows = rich;
        Street street;
        if (town) {
            street.BuildTown(*scene);
        } else {
            street.Build(*scene);
        }
        engine.Frame(1.0 / 60.0);                            // start the components
        for (int i = 0; i < 3; ++i) pipeline.RenderFrame();  // warm: uploads, targets
        // Waits for the warm-up work to finish, or the first timed frame would pay for it.
        glFinish();

        std::uint64_t allocationsBefore = Game::App::AllocationCount();
        for (auto _ : state) {
            pipeline.RenderFrame();
            glFinish();
        }
        double frames = static_cast<double>(state.iterations());
        // An inverted rate is elapsed time divided by the value, and a value in thousands of
        // frames makes that milliseconds per frame: 120 frames in 3 s give 3 / 0.12 = 25.
        state.counters["ms_per_frame"] =
            benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["allocs_per_frame"] =
            static_cast<double>(Game::App::AllocationCount() - allocationsBefore) / std::max(frames, 1.0);
        const rt::FrameDescription& frame = pipeline.lastFrame();
        // Counts what was gathered from the scene, while `drawn` below counts what the first
        // camera stack's base camera kept after culling; the gap between them is what culling
        // saves.
        state.counters["renderers"] = static_cast<double>(frame.draws.size());
        // `front()` on an empty list is undefined, so a frame without a camera stack leaves these
        // counters out.
        if (!frame.stacks.empty()) {
            state.counters["drawn"] = static_cast<double>(frame.stacks.front().base.visibleDraws.size());
            state.counters["casters"] = static_cast<double>(frame.stacks.front().base.shadow.casters.size());
            state.counters["shadow_texels"] = static_cast<double>(frame.stacks.front().base.shadow.resolution);
        }
        // Has to come before Uninstall, since it reads the pixels back through the pipeline's
        // backend. A name looks like `town_540x960_shadows_hdr`.
        bench::KeepLastFrame(pipeline, std::string(town ? "town_" : "street_") + std::to_string(width) + "x" +
                                           std::to_string(height) + (rich ? "_shadows_hdr" : "_plain"));
        rt::RenderPipeline::Uninstall();
    }
}

// The town runs only at the smaller size. Real time is used because the calling thread's CPU time
// would miss work that a software rasteriser does on its own threads.
BENCHMARK(BM_RenderStreet)
    ->ArgNames({"w", "h", "shadows_hdr", "town"})
    ->Args({540, 960, 1, 0})
    ->Args({540, 960, 0, 0})
    ->Args({1080, 1920, 1, 0})
    ->Args({1080, 1920, 0, 0})
    ->Args({540, 960, 1, 1})
    ->Args({540, 960, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
