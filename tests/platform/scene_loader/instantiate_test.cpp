/*
 * Builds object trees from prefab and scene text and checks the live objects that result. Text
 * goes through ObjectTreeAsset::Parse, which decodes it under a file name used in error messages,
 * and then through Instantiate or InstantiateRoots, which create the objects in the test's scene,
 * fill fields and resolve references by object path. Faults from either stage arrive as
 * SceneLoadError, so the failure tests wrap both calls in one try block. The component types have
 * to be registered before a tree is built, which the fixture does in SetUp.
 */
#include "platform/scene_loader/instantiate.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/framework/assets/object_tree_asset.h"
#include "platform/scene_loader/scene_load_error.h"
#include "platform/scene_loader/scene_loader_fixtures.h"
#include "support/test_world.h"

namespace {

using test::FixtureBody;
using test::FixtureWheel;

// Registers the fixture components before each test. Repeating this is harmless, because
// registering a type again under its own name is accepted, as the registry test at the end shows.
class InstantiateTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        test::RegisterTestComponentTypes();
    }

    // Parses the shared bus fixture afresh on each call. The second argument is the name that
    // error messages would carry, not the place the text is read from.
    static std::unique_ptr<rt::ObjectTreeAsset> Prefab() {
        return rt::ObjectTreeAsset::Parse(test::ReadSceneFixture("Bus.prefab"), "Entity/Bus.prefab");
    }
};

// Compares by component with a small tolerance, since positions and angles go through float
// transform arithmetic.
void ExpectNear(const rt::Vector3& actual, const rt::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Follows one prefab through the build: placement under a parent, object members, component
// fields, and references of several kinds.
TEST_F(InstantiateTest, PrefabBuildsItsTreeFieldsAndReferences) {
    auto tree = Prefab();
    rt::GameObject* parent = Spawn("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    // No scene is passed here. The new objects land in the parent's scene, which the check on
    // bus->scene() confirms.
    rt::GameObject* bus = rt::Instantiate(*tree, nullptr, parent->transform());

    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->scene(), scene);
    EXPECT_EQ(bus->transform()->parent(), parent->transform());
    EXPECT_EQ(bus->name(), "Bus01");
    EXPECT_EQ(bus->tag(), "Player");
    EXPECT_EQ(bus->layer(), 3);
    ExpectNear(bus->transform()->localPosition(), {1, 2, 3});
    // The parent stands at x = 10 and the local x is 1, so the world x is 11. The local position
    // stays as the file gives it.
    ExpectNear(bus->transform()->position(), {11, 2, 3});
    ExpectNear(bus->transform()->localEulerAngles(), {0, 90, 0});

    rt::Transform* frontLeft = bus->transform()->Find("Body/Wheel_FL");
    rt::Transform* frontRight = bus->transform()->Find("Body/Wheel_FR");
    ASSERT_NE(frontLeft, nullptr);
    ASSERT_NE(frontRight, nullptr);
    EXPECT_EQ(frontLeft->gameObject()->layer(), 4);
    EXPECT_TRUE(frontLeft->gameObject()->activeInHierarchy());
    // Find still reaches this inactive wheel, so the tree is built whole whatever the active flags
    // say.
    EXPECT_FALSE(frontRight->gameObject()->activeSelf());

    auto* wheel = frontLeft->gameObject()->GetComponent<FixtureWheel>();
    auto* disabledWheel = frontRight->gameObject()->GetComponent<FixtureWheel>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(disabledWheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->radius, 0.45f);
    ExpectNear(wheel->offset, {0, -0.1f, 0});
    EXPECT_TRUE(wheel->enabled());
    // The component's own enabled flag is off, separately from the inactive object that holds it.
    EXPECT_FALSE(disabledWheel->enabled());

    auto* body = bus->GetComponent<FixtureBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_DOUBLE_EQ(body->mass, 1200.5);
    EXPECT_EQ(body->label, "bus");
    // The object, its transform and its wheel component are three kinds of reference, and they
    // must all lead to the same front left wheel.
    EXPECT_EQ(body->wheelObject.Get(), frontLeft->gameObject());
    EXPECT_EQ(body->wheelTransform.Get(), frontLeft);
    EXPECT_EQ(body->wheel.Get(), wheel);
    ASSERT_EQ(body->wheels.size(), 2u);
    EXPECT_EQ(body->wheels[0].Get(), wheel);
    EXPECT_EQ(body->wheels[1].Get(), disabledWheel);  // by class when no type is named
    EXPECT_EQ(body->self.Get(), bus);
}

// FixtureBody records its mass and its wheel's radius in Awake. The wheel sits on another object
// further down the tree, so filling the body's own fields in time is not enough: the reference
// must be resolved and the wheel's fields read as well before the body wakes.
TEST_F(InstantiateTest, FieldsAndReferencesAreFilledBeforeAwake) {
    auto tree = Prefab();
    rt::GameObject* bus = rt::Instantiate(*tree, scene);
    auto* body = bus->GetComponent<FixtureBody>();
    EXPECT_DOUBLE_EQ(body->massAtAwake, 1200.5);
    EXPECT_FLOAT_EQ(body->wheelRadiusAtAwake, 0.45f);
}

// Building twice from one parsed tree must give two separate sets of objects, with references that
// stay inside their own copy.
TEST_F(InstantiateTest, EachBuildIsItsOwnCopyAndReferencesDieWithTheirTarget) {
    auto tree = Prefab();
    rt::GameObject* first = rt::Instantiate(*tree, scene);
    rt::GameObject* second = rt::Instantiate(*tree, scene);
    auto* firstBody = first->GetComponent<FixtureBody>();
    auto* secondBody = second->GetComponent<FixtureBody>();
    EXPECT_NE(firstBody->wheel.Get(), secondBody->wheel.Get());
    // The second copy's wheel leads up to the second root, so its path was resolved in its own
    // tree and not in the first one built.
    EXPECT_EQ(secondBody->wheelObject->transform()->root(), second->transform());

    rt::Object::Destroy(firstBody->wheelObject.Get());
    Step();
    EXPECT_EQ(firstBody->wheelObject.Get(), nullptr);
    EXPECT_EQ(firstBody->wheelTransform.Get(), nullptr);
    EXPECT_NE(secondBody->wheelObject.Get(), nullptr);
}

// Only the root is marked inactive here, yet the whole build must hold back Awake until SetActive.
TEST_F(InstantiateTest, InactiveRootStaysAsleepUntilActivated) {
    auto tree = rt::ObjectTreeAsset::Parse(
        R"({"name": "Parked", "active": false,
            "components": [{"type": "FixtureBody", "fields": {"mass": 7, "wheel": "W"}}],
            "children": [{"name": "W", "components": [{"type": "FixtureWheel", "fields": {"radius": 2}}]}]})",
        "Entity/Parked.prefab");
    rt::GameObject* parked = rt::Instantiate(*tree, scene);
    auto* body = parked->GetComponent<FixtureBody>();
    EXPECT_FALSE(parked->activeSelf());
    // -1 is what the field holds while Awake has not run. After activation it becomes 7, the mass
    // from the file.
    EXPECT_DOUBLE_EQ(body->massAtAwake, -1);
    parked->SetActive(true);
    EXPECT_DOUBLE_EQ(body->massAtAwake, 7);
    EXPECT_FLOAT_EQ(body->wheelRadiusAtAwake, 2);
}

// Car names a wheel under Spare, a root that comes later in the file, so references can be
// resolved only once the roots they name exist. The first part of such a path is a root's name,
// and a root may name itself, as Car does.
TEST_F(InstantiateTest, SceneRootsReferToEachOtherByRootName) {
    auto tree = rt::ObjectTreeAsset::Parse(
        R"({"objects": [
              {"name": "Car", "components": [{"type": "FixtureBody", "fields": {"wheel": "Spare/Tyre", "self": "Car"}}]},
              {"name": "Spare", "children": [{"name": "Tyre", "components": [{"type": "FixtureWheel"}]}]}]})",
        "Scene/Yard.scene");
    // The "objects" list at the top level makes this a scene with several roots, instead of a
    // prefab with one.
    ASSERT_TRUE(tree->isScene());
    std::vector<rt::GameObject*> roots = rt::InstantiateRoots(*tree, scene);
    ASSERT_EQ(roots.size(), 2u);
    auto* body = roots[0]->GetComponent<FixtureBody>();
    EXPECT_EQ(body->self.Get(), roots[0]);
    EXPECT_EQ(body->wheel.Get(),
              roots[1]->transform()->Find("Tyre")->gameObject()->GetComponent<FixtureWheel>());
}

// Every broken file fails with a message naming the file, the object path and the field, whether the
// problem shows when the file is decoded or when it is built; a failed build leaves nothing behind.
TEST_F(InstantiateTest, BrokenFilesNameFileObjectAndField) {
    struct Case {
        const char* what;
        const char* text;
        const char* objectPath;  // empty where the file has no object to name
        const char* field;
    };
    // A fault in a list field carries its index, as in wheels[0]. A wrong object member is
    // reported by position, children[0], while the component faults use names, Bus01/Body.
    const Case cases[] = {
        {"invalid JSON", R"({"name": "Bus01", )", "", ""},
        {"unknown type",
         R"({"name": "Bus01", "children": [{"name": "Body", "components": [{"type": "Rocket"}]}]})",
         "Bus01/Body", "components[0].type"},
        {"missing reference",
         R"({"name": "Bus01", "components": [{"type": "FixtureBody", "fields": {"wheelObject": "Body/Nope"}}],
             "children": [{"name": "Body"}]})",
         "Bus01", "wheelObject"},
        {"dangling component reference",
         R"({"name": "Bus01", "components": [{"type": "FixtureBody", "fields": {"wheel": "Body#FixtureWheel"}}],
             "children": [{"name": "Body"}]})",
         "Bus01", "wheel"},
        {"reference in a list to an object without the class",
         R"({"name": "Bus01", "components": [{"type": "FixtureBody", "fields": {"wheels": ["Body"]}}],
             "children": [{"name": "Body"}]})",
         "Bus01", "wheels[0]"},
        {"wrong plain field type",
         R"({"name": "Bus01", "children": [{"name": "W", "components": [{"type": "FixtureWheel", "fields": {"radius": "big"}}]}]})",
         "Bus01/W", "radius"},
        {"reference that is not a path",
         R"({"name": "Bus01", "components": [{"type": "FixtureBody", "fields": {"wheel": 3}}]})", "Bus01",
         "wheel"},
        {"wrong object member type", R"({"name": "Bus01", "children": [{"name": "Body", "layer": "top"}]})",
         "Bus01/children[0]", "layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t objectsBefore = scene->objectCount();
        std::string message;
        try {
            auto tree = rt::ObjectTreeAsset::Parse(c.text, "Entity/Broken.prefab");
            rt::Instantiate(*tree, scene);
        } catch (const rt::SceneLoadError& e) {
            message = e.what();
        }
        // An empty message means nothing was caught. The assertion ends the test at once, so the
        // cases after it do not run.
        ASSERT_FALSE(message.empty()) << "no SceneLoadError";
        EXPECT_NE(message.find("Entity/Broken.prefab"), std::string::npos) << message;
        if (*c.objectPath != '\0') {
            EXPECT_NE(message.find(std::string("object '") + c.objectPath + "'"), std::string::npos)
                << message;
            EXPECT_NE(message.find(std::string("field '") + c.field + "'"), std::string::npos) << message;
        }
        // The objects are counted after a step, so a teardown that finishes only in the next frame
        // still counts as cleaned up.
        Step();
        EXPECT_EQ(scene->objectCount(), objectsBefore) << "a failed build left objects";
    }
}

// A prefab of `depth` objects, each the only child of the one before: "N0/N1/...".
std::string NestedChildren(int depth) {
    // Built with loops, so 20,000 levels cost no call depth here. A depth of 2 gives {"name":
    // "N0", "children": [{"name": "N1"}]}: the innermost object closes with a brace, the ones
    // around it with a bracket and a brace.
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"name\": \"N" + std::to_string(i) + "\"";
        if (i + 1 < depth) text += ", \"children\": [";
    }
    for (int i = 0; i < depth; ++i) text += i == 0 ? "}" : "]}";
    return text;
}

// Path of the last of `depth` nested objects: ObjectPath(3) is "N0/N1/N2".
std::string ObjectPath(int depth) {
    std::string path = "N0";
    for (int i = 1; i < depth; ++i) path += "/N" + std::to_string(i);
    return path;
}

// Deep nesting would overflow the stack of the parse, the build or the teardown: it fails the file.
TEST_F(InstantiateTest, NestingBeyondTheLimitsFailsNamingFileObjectAndField) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // empty: the file builds
    };
    // FixtureWheel has no such field, so the nesting has to be refused while the text is parsed,
    // before fields are looked at.
    const std::string unread =
        R"({"name": "W", "components": [{"type": "FixtureWheel", "fields": {"unread": )" +
        std::string(100000, '[') + std::string(100000, ']') + "}}]}";
    // Two limits are at work. Each further object adds two JSON levels, its list and itself, so 33
    // objects make 65 levels, pass the parser's 128 and fail on the object limit. 5,000 objects
    // make 9,999 levels and fail in the parser. ObjectPath(32) names N31, the last object allowed,
    // whose children go too deep.
    const Case cases[] = {
        {"32 levels build", NestedChildren(32), ""},
        {"33 levels", NestedChildren(33),
         "Entity/Deep.prefab: object '" + ObjectPath(32) + "': field 'children': objects nest deeper than 32"},
        {"5,000 levels", NestedChildren(5000), "Entity/Deep.prefab: not valid JSON (nested deeper than 128"},
        {"20,000 levels", NestedChildren(20000), "Entity/Deep.prefab: not valid JSON (nested deeper than 128"},
        {"100,000 nested lists in a field nothing reads", unread,
         "Entity/Deep.prefab: not valid JSON (nested deeper than 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        try {
            auto tree = rt::ObjectTreeAsset::Parse(c.text, "Entity/Deep.prefab");
            rt::GameObject* root = rt::Instantiate(*tree, scene);
            // Walks down the first children. Numbering starts at N0, so 32 levels end at N31.
            rt::Transform* deepest = root->transform();
            while (!deepest->children().empty()) deepest = deepest->children().front();
            EXPECT_EQ(deepest->gameObject()->name(), "N31");
            rt::Object::Destroy(root);
        } catch (const rt::SceneLoadError& e) {
            message = e.what();
        }
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        Step();
    }
}

// Names and types are paired one to one: a taken name is refused to a second type, and a
// registered type is refused a second name.
TEST_F(InstantiateTest, RegistryRefusesATakenNameOrASecondName) {
    EXPECT_NO_THROW(rt::ComponentTypeRegistry::Register<FixtureWheel>("FixtureWheel"));
    EXPECT_THROW(rt::ComponentTypeRegistry::Register<FixtureBody>("FixtureWheel"), std::logic_error);
    EXPECT_THROW(rt::ComponentTypeRegistry::Register<FixtureWheel>("Wheel2"), std::logic_error);
    // The refused registration leaves no entry behind, and the type keeps its first name.
    EXPECT_EQ(rt::ComponentTypeRegistry::Find("Wheel2"), nullptr);
    EXPECT_EQ(rt::ComponentTypeRegistry::Find(typeid(FixtureWheel))->name, "FixtureWheel");
}

}  // namespace
