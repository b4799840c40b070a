/*
 * Checks how a mesh renderer turns the fields of a scene or prefab into a mesh and a material.
 * JSON text is passed through VisitFields with a reader, and for the shape table back out through
 * a writer; the tests then look at mesh bounds, material properties and pointer identity.
 * Comparing pointers tells sharing from copying: equal fields must lead to the same objects, while
 * material() must hand out one that belongs to a single renderer. The spline case has a source
 * that changes after loading, so its mesh is asked for again after the change.
 */
#include "platform/rendering/mesh_renderer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine.h"
#include "platform/json/record_io.h"
#include "platform/splines.h"
#include "support/test_world.h"

namespace {

using rt::Color;
using rt::MeshRenderer;
using rt::Vector3;

class MeshRendererTest : public test::TestWorld {
protected:
    // Spawns an object with a fresh renderer and runs the given JSON through VisitFields. An
    // exception raised while the fields are read passes straight through to the caller, which the
    // unknown-shape check relies on.
    MeshRenderer* Load(const char* fieldsJson, const std::string& name = "Renderer") {
        auto* renderer = Spawn(name)->AddComponent<MeshRenderer>();
        nlohmann::json fields = nlohmann::json::parse(fieldsJson);
        rt::RecordReader reader(fields, "test.prefab");
        renderer->VisitFields(reader);
        return renderer;
    }
};

TEST_F(MeshRendererTest, ShapesAreBuiltFromTheFileFields) {
    struct Case {
        const char* fields;
        Vector3 size;
    };
    // Some rows carry size numbers that the shape must ignore. The cylinder takes its diameter
    // from x, so the 9 in z has no effect and the result is 2 wide both ways; the sphere uses x
    // for all three axes; the plane drops the 9 in y. Four segments still reach the full diameter
    // because the corners lie on the x and z axes.
    const Case cases[] = {
        {R"({"shape": "box", "size": [2, 1, 3]})", {2, 1, 3}},
        {R"({"shape": "cylinder", "size": [2, 4, 9], "segments": 4})", {2, 4, 2}},
        {R"({"shape": "cone", "size": [1, 3, 0], "segments": 4})", {1, 3, 1}},
        {R"({"shape": "capsule", "size": [1, 3, 1], "segments": 8})", {1, 3, 1}},
        {R"({"shape": "sphere", "size": [4, 0, 0], "segments": 8})", {4, 4, 4}},
        {R"({"shape": "plane", "size": [5, 9, 2]})", {5, 0, 2}},
        {R"({"shape": "grid", "size": [5, 0, 2], "segments": 3})", {5, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        MeshRenderer* renderer = Load(c.fields);
        ASSERT_NE(renderer->mesh(), nullptr);
        Vector3 size = renderer->mesh()->bounds().size();
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], c.size[axis], 1e-4f) << "axis " << axis;
        // Files keep the shape's name, whatever the renderer holds it as.
        nlohmann::ordered_json written;
        // The same VisitFields serves both directions: given a writer instead of a reader, it
        // fills this JSON object from the renderer's state.
        rt::RecordWriter writer(written);
        renderer->VisitFields(writer);
        EXPECT_EQ(written["shape"], nlohmann::json::parse(c.fields)["shape"]);
    }
    // The shape name is checked while the fields are being read, so the error comes out of Load
    // before mesh() is called.
    EXPECT_THROW(Load(R"({"shape": "torus"})"), std::invalid_argument);
}

TEST_F(MeshRendererTest, EqualFileFieldsShareMeshAndMaterial) {
    const char* red = R"({"shape": "box", "color": [1, 0, 0, 1], "emission": [0, 0, 2, 1], "unlit": true})";
    MeshRenderer* a = Load(red, "a");
    MeshRenderer* b = Load(red, "b");
    MeshRenderer* other = Load(R"({"shape": "box", "color": [0, 1, 0, 1]})", "other");
    // The two renderers parsed their JSON separately, so equal pointers mean that the results were
    // looked up by content.
    EXPECT_EQ(a->mesh(), b->mesh());
    ASSERT_EQ(a->sharedMaterials().size(), 1u);
    EXPECT_EQ(a->sharedMaterials()[0], b->sharedMaterials()[0]);
    EXPECT_NE(a->sharedMaterials()[0], other->sharedMaterials()[0]);
    const rt::Material& shared = *a->sharedMaterials()[0];
    EXPECT_EQ(shared.GetColor("_BaseColor"), (Color{1, 0, 0, 1}));
    // The blue value of 2 has to survive as it is: emission may exceed 1 and is not clamped.
    EXPECT_EQ(shared.GetColor("_EmissionColor"), (Color{0, 0, 2, 1}));
    EXPECT_EQ(shared.shading(), rt::ShadingModel::Unlit);
    EXPECT_EQ(other->sharedMaterials()[0]->shading(), rt::ShadingModel::Lit);
}

TEST_F(MeshRendererTest, MaterialIsAPerRendererCopyThatLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<rt::Material>("Bus");
    shared->SetColor("_BaseColor", {1, 1, 0, 1});
    auto* a = Spawn("a")->AddComponent<MeshRenderer>();
    auto* b = Spawn("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    rt::Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(own->GetColor("_BaseColor"), (Color{1, 1, 0, 1}));
    // Read after the copy was made and before it is changed, so the comparison below shows that
    // writing to the copy leaves the shared version number alone.
    unsigned sharedVersion = shared->version();
    own->SetColor("_EmissionColor", {3, 0, 0, 1});

    EXPECT_EQ(shared->GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(shared->version(), sharedVersion);
    EXPECT_EQ(b->sharedMaterials()[0], shared);
    // The renderer now draws its copy.
    EXPECT_EQ(a->sharedMaterials()[0].get(), own);
    EXPECT_EQ(a->materials().size(), 1u);

    // Giving it shared materials again ends the copy.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterials()[0], shared);
    // Asking again makes a new copy. The old pointer in own is not used after the reset, because
    // nothing in this test keeps that copy alive.
    EXPECT_NE(a->material(), shared.get());
}

// Reading an unknown property yields zeros and does not throw, so HasProperty is the way to tell a
// missing colour from a black, fully transparent one. Transparency follows the alpha of the base
// colour: 0.5 turns it on, and the version rises with the change.
TEST(MaterialTest, PropertiesAndTransparency) {
    rt::Material m("m");
    EXPECT_TRUE(m.HasProperty("_BaseColor"));
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_FALSE(m.HasProperty("_Tint"));
    EXPECT_EQ(m.GetColor("_Tint"), (Color{0, 0, 0, 0}));
    EXPECT_FALSE(m.transparent());
    unsigned v = m.version();
    m.SetColor("_BaseColor", {1, 1, 1, 0.5f});
    EXPECT_TRUE(m.transparent());
    EXPECT_GT(m.version(), v);
}

TEST_F(MeshRendererTest, SplineShapeDrawsTheSplineMeshAndFollowsItsRebuilds) {
    rt::GameObject* road = Spawn("Road");
    auto* spline = road->AddComponent<rt::Spline>();
    spline->SetType(rt::SplineType::Linear);
    // Two points 10 apart along z on a linear spline give a straight ribbon, so the mesh's z
    // extent equals the spline's length.
    spline->SetPoints({{{0, 0, 0}, std::nullopt, 1.0f}, {{0, 0, 10}, std::nullopt, 1.0f}});
    auto* ribbon = road->AddComponent<rt::SplineMesh>();
    ribbon->SetSpline(spline);
    ribbon->SetWidth(2);
    auto* renderer = road->AddComponent<MeshRenderer>();
    // The fields name the shape and nothing else; the renderer has to find the SplineMesh on its
    // own object.
    nlohmann::json fields = {{"shape", "spline"}};
    rt::RecordReader reader(fields, "test.scene");
    renderer->VisitFields(reader);

    const rt::Mesh* mesh = renderer->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices(), ribbon->mesh().positions);
    EXPECT_NEAR(mesh->bounds().size().z, 10.0f, 1e-4f);
    unsigned version = mesh->version();

    // Clipping away the first half leaves 10 * (1 - 0.5) = 5 along z. The mesh is fetched again
    // afterwards, as the earlier pointer might not outlast a rebuild, and its version must have
    // gone up so that users who cached by version notice.
    ribbon->SetClipFrom(0.5);
    mesh = renderer->mesh();
    EXPECT_GT(mesh->version(), version);
    EXPECT_NEAR(mesh->bounds().size().z, 5.0f, 1e-4f);
    EXPECT_EQ(mesh->triangles(), ribbon->mesh().indices);
}

}  // namespace
