/*
 * Loads templates and settings from JSON and checks what they become in a running engine, and
 * which errors a faulty pack reports. The fixture loads the repository's own content folder and
 * probes the arena it builds with rays. The table test writes a small pack to a temporary folder,
 * swaps in one altered file per case and loads the result. In both, component types have to be in
 * the registry before `Content::Load`, and templates are instantiated only once the load has
 * returned a pack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/physics/RigidBody.h"
#include "engine/tests/content/TestTypes.h"
#include "engine/tests/physics/PhysicsLayout.h"

namespace engine::testing {
namespace {

// The game pack's test arena, built from content: ground, a slope and walls.
class ArenaFromContent : public ::testing::Test {
protected:
    ArenaFromContent() {
        // Types are registered first, because the templates name their components by type. A
        // failed load leaves `content` null and the arena unbuilt, so a test has to assert on
        // `content` before it casts a ray. The settings are applied before the arena is
        // instantiated into the engine.
        RegisterPhysicsContent(registry);
        content = Content::Load(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content", registry, errors,
                                LoadOptions{{"templates/Arenas/Geometry"}});
        if (content != nullptr) {
            content->Settings().ApplyTo(engine);
            Instantiate(*content->FindTemplate("Arenas/Geometry/TestArena"));
        }
    }

    std::optional<RaycastHit> Down(const Vec3& from, const char* layer) {
        return PhysicsWorld::Get().Raycast(from, {0, -1, 0}, 100, engine.Layers().Mask({layer}));
    }

    TypeRegistry registry;
    std::vector<ContentError> errors;
    std::unique_ptr<Content> content;
    // Declared last, so it is destroyed first, while the content and registry its objects were
    // made from still exist.
    Engine engine;
};

TEST_F(ArenaFromContent, CollidersTakeTheirFieldsAndLayers) {
    ASSERT_NE(content, nullptr) << (errors.empty() ? "" : errors.front().ToString());
    // Starting 5 above the origin and hitting at distance 5 puts the top of the ground at height
    // 0.
    const std::optional<RaycastHit> ground = Down({0, 5, 0}, "Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->Object().Name(), "Ground");
    EXPECT_NEAR(ground->distance, 5.0f, 1e-3f);

    const std::optional<RaycastHit> slope = Down({120, 20, 0}, "Ground");
    ASSERT_TRUE(slope);
    EXPECT_EQ(slope->Object().Name(), "Slope");
    // A slope of 20 degrees has the normal (-0.342, 0.940, 0): it leans towards -x, so the surface
    // climbs towards +x. Comparing whole vectors catches a slope tilted the wrong way as well as
    // one with the wrong angle.
    const float tilt = 20.0f * Deg2Rad;
    EXPECT_NEAR(glm::distance(slope->normal, Vec3{-std::sin(tilt), std::cos(tilt), 0}), 0.0f, 1e-3f);

    const std::optional<RaycastHit> wall =
        PhysicsWorld::Get().Raycast({0, 1, 0}, {0, 0, 1}, 500, engine.Layers().Mask({"Obstacle"}));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->Object().Name(), "NorthWall");
    EXPECT_NEAR(wall->distance, 189.5f, 1e-3f);
    // The same downward ray that met the ground finds nothing on this layer, so the ground was not
    // put on both.
    EXPECT_FALSE(Down({0, 5, 0}, "Obstacle"));
}

// A door whose hinge needs the body it turns.
class Hinge : public Component {
public:
    // `Required` turns a reference that is left out or null into a load error, which two of the
    // cases below rely on.
    static void Describe(TypeBuilder<Hinge>& type) { type.Field("body", &Hinge::body, Required); }

    Ref<RigidBody> body;
};

struct ContentCheckCase {
    const char* name;
    const char* file;  // written over the good pack's file of that name
    const char* text;
    const char* errorFile;  // none when the pack loads
    const char* errorField;
    const char* errorMessage;
};

TEST(ContentChecksTest, OverridesOfNestedComponentsRequiredReferencesAndPositiveSizes) {
    // A valid pack that the cases alter one file at a time, so an error can be traced to the
    // replaced text. HeavyCrate nests Crate, so a fault in Crate also passes through a template
    // that copies it and must still be reported once.
    const std::map<std::string, std::string> good = {
        {"settings.json", "{}"},
        {"templates/Crate.json", R"({"components": [
            {"type": "RigidBody", "fields": {"mass": 2}},
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})"},
        {"templates/HeavyCrate.json", R"({"template": "Crate", "overrides": [
            {"object": ".", "type": "RigidBody", "fields": {"mass": 50}}]})"},
        {"templates/Door.json", R"({"components": [{"type": "Hinge", "fields": {"body": "Leaf"}}],
            "children": [{"name": "Leaf", "components": [{"type": "RigidBody"}]}]})"},
    };
    const ContentCheckCase cases[] = {
        {"a template overriding a nested component's field loads with the override", "", "", "", "", ""},
        {"an override of an object the nested template lacks", "templates/HeavyCrate.json",
         R"({"template": "Crate", "overrides": [{"object": "Lid", "type": "RigidBody", "fields": {}}]})",
         "templates/HeavyCrate.json", "HeavyCrate.overrides[0].object",
         "expected the path of an object of Crate"},
        {"an override of a component the object lacks", "templates/HeavyCrate.json",
         R"({"template": "Crate", "overrides": [{"object": ".", "type": "SphereCollider", "fields": {}}]})",
         "templates/HeavyCrate.json", "HeavyCrate.overrides[0].type",
         "the object '.' of Crate has no component of that type"},
        // The copy's root keeps the name of the template it copies.
        {"an override with a value of the wrong kind", "templates/HeavyCrate.json",
         R"({"template": "Crate", "overrides": [{"object": ".", "type": "RigidBody", "fields": {"mass": "heavy"}}]})",
         "templates/HeavyCrate.json", "Crate[RigidBody].mass", "expected a number"},
        {"a required reference left out", "templates/Door.json",
         R"({"components": [{"type": "Hinge"}], "children": [{"name": "Leaf"}]})", "templates/Door.json",
         "Door[Hinge].body", "must be set"},
        {"a required reference set to null", "templates/Door.json",
         R"({"components": [{"type": "Hinge", "fields": {"body": null}}]})", "templates/Door.json",
         "Door[Hinge].body", "must be set"},
        {"a negative mass", "templates/Crate.json",
         R"({"components": [{"type": "RigidBody", "fields": {"mass": -1}}]})", "templates/Crate.json",
         "Crate[RigidBody].mass", "must be above 0"},
        {"a box with a flat side", "templates/Crate.json",
         R"({"components": [{"type": "RigidBody"}, {"type": "BoxCollider", "fields": {"size": [1, 0, 1]}}]})",
         "templates/Crate.json", "Crate[BoxCollider].size", "must be above 0"},
    };
    for (const ContentCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryPack pack;
        for (const auto& [file, text] : good) {
            // The name has to equal a key of `good` exactly; otherwise nothing is replaced and the
            // valid pack is loaded.
            pack.Write(file, file == c.file ? std::string(c.text) : text);
        }
        TypeRegistry registry;
        RegisterPhysicsContent(registry);
        registry.Add<Hinge>();
        std::vector<ContentError> errors;
        const std::unique_ptr<Content> content = Content::Load(pack.Root(), registry, errors);
        if (*c.errorFile == '\0') {
            ASSERT_NE(content, nullptr) << errors.front().ToString();
            Engine engine;
            // HeavyCrate is built before Crate on purpose: had the override been written into the
            // shared Crate template, the next check would read 50 instead of 2.
            EXPECT_FLOAT_EQ(
                Instantiate(*content->FindTemplate("HeavyCrate"))->GetComponent<RigidBody>()->Mass(), 50);
            EXPECT_FLOAT_EQ(Instantiate(*content->FindTemplate("Crate"))->GetComponent<RigidBody>()->Mass(),
                            2)
                << "the nested template keeps its own value";
            SceneObject& door = *Instantiate(*content->FindTemplate("Door"));
            // The path "Leaf" in the JSON has to resolve to the body in this very copy of the
            // door, hence the comparison of addresses.
            EXPECT_EQ(door.GetComponent<Hinge>()->body.Get(),
                      door.FindChild("Leaf")->GetComponent<RigidBody>());
            continue;
        }
        EXPECT_EQ(content, nullptr);
        ASSERT_EQ(errors.size(), 1u) << errors.front().ToString();
        EXPECT_EQ(errors[0].file, c.errorFile);
        EXPECT_EQ(errors[0].field, c.errorField);
        EXPECT_EQ(errors[0].message, c.errorMessage);
    }
}

}  // namespace
}  // namespace engine::testing
