// libFuzzer entry for the scene and prefab loader: every input is decoded as an object-tree file and,
// when it decodes, built in a scene of a running engine from the runtime's real component types
// (colliders and bodies in the physics world, splines, road meshes, UI, cameras). A hostile file may
// only fail with the SceneLoadError the loader documents; any other exception, a crash, a hang, an
// allocation the size of the input cannot justify or undefined behaviour is a finding. What it builds
// must answer the queries the game makes of it: every spline is projected onto and evaluated, and the
// engine runs a frame and a physics step over the built objects before they are unloaded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/engine_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "platform/scene_loader/scene_load_error.h"
#include "platform/splines/spline.h"

namespace {

constexpr double kFrameDelta = 0.02;  // one fixed step per frame

rt::Engine& TheEngine() {
    static std::unique_ptr<rt::Engine> engine = [] {
        rt::RegisterRuntimeComponentTypes();
        return std::make_unique<rt::Engine>();
    }();
    return *engine;
}

void QuerySplines(const rt::GameObject& root) {
    std::vector<rt::Spline*> splines;
    root.GetComponentsInChildren(splines, true);
    for (const rt::Spline* spline : splines) {
        rt::SplineSample sample;
        spline->Project(rt::Vector3(1, 2, 3), sample);
        spline->Evaluate(spline->Travel(0.25, 10.0), sample);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Engine& engine = TheEngine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rt::Scene* scene = engine.CreateScene("Fuzz");
    try {
        const std::unique_ptr<rt::ObjectTreeAsset> tree = rt::ObjectTreeAsset::Parse(text, "Fuzz/Input.scene");
        for (rt::GameObject* root : rt::InstantiateRoots(*tree, scene)) QuerySplines(*root);
        engine.Frame(kFrameDelta);
    } catch (const rt::SceneLoadError&) {
    }
    engine.UnloadScene(scene);
    engine.Frame(kFrameDelta);  // the unloaded objects are destroyed at the end of the frame
    return 0;
}
