/*
 * Checks that copies made from templates, from live objects and from scene objects are complete
 * and stand on their own. The fixture loads the test pack; Make looks up a template and
 * instantiates it, and ExpectReferencesInside compares the addresses a tank copy refers to with
 * the objects of that same copy. The expected names and numbers come from the pack's content, so a
 * change to the tank, its nested gun, the bullet or the Arena scene has to be matched here. Each
 * test asserts the loaded content first, because the lookups that follow dereference it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tests/content/TestTypes.h"

namespace engine::testing {
namespace {

// Compares axis by axis with a tolerance, since positions and directions that pass through
// rotations and parents carry rounding. The checks are not fatal, so one failure still shows the
// other axes.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TemplateTest : public TestPack {
protected:
    // The id must name a template of the pack; a failed lookup prints it. The defaults give an
    // object without a parent.
    SceneObject& Make(const char* id, SceneObject* parent = nullptr, bool keepWorld = false) {
        const Template* source = content->FindTemplate(id);
        EXPECT_NE(source, nullptr) << id;
        return *Instantiate(*source, parent, keepWorld);
    }
};

// Every reference of one copy lands inside that copy.
void ExpectReferencesInside(SceneObject& tank) {
    SceneObject& body = *tank.FindChild("Body");
    SceneObject& gun = *tank.FindChild("Body/Gun");
    const Tank& vehicle = *tank.GetComponent<Tank>();
    // Pointers are compared, not values: a reference into another copy would hold equal numbers
    // and still fail here.
    EXPECT_EQ(vehicle.turret.Get(), gun.GetComponent<Turret>());
    // Fatal, because the next lines index the list. It leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(vehicle.wheels.size(), 2u);
    EXPECT_EQ(vehicle.wheels[0].Get(), body.FindChild("WheelL"));
    EXPECT_EQ(vehicle.wheels[1].Get(), body.FindChild("WheelR"));
    EXPECT_EQ(vehicle.health.Get(), tank.GetComponent<Health>());
    EXPECT_EQ(tank.GetComponent<Health>()->bar.Get(), body.FindChild("Bar"));
    // The nested template's own reference, by its own paths.
    EXPECT_EQ(gun.GetComponent<Turret>()->muzzle.Get(), gun.FindChild("Barrel/Muzzle"));
}

TEST_F(TemplateTest, TwoInstancesAreIndependentCopiesWhoseReferencesStayInside) {
    ASSERT_NE(content, nullptr) << Errors();
    SceneObject& first = Make("Tank");
    // Both copies exist before either is checked, so a reference that landed in the other one
    // would show.
    SceneObject& second = Make("Tank");
    ExpectReferencesInside(first);
    ExpectReferencesInside(second);

    EXPECT_EQ(first.Name(), "Tank");
    // The five are Gun, WheelL, WheelR, Bar and Shell, all looked up under Body in these tests.
    EXPECT_EQ(first.FindChild("Body")->ChildCount(), 5u);
    // These values differ from the defaults in the classes (speed 5, armour 0, maxHealth 100), so
    // they can only come from content.
    EXPECT_EQ(first.GetComponent<Tank>()->speed, 7.5f);
    EXPECT_EQ(first.GetComponent<Tank>()->armour, 4);
    EXPECT_EQ(first.GetComponent<Health>()->maxHealth, 250.0f);
    const Turret& gun = *first.FindChild("Body/Gun")->GetComponent<Turret>();
    EXPECT_EQ(gun.weapon.Get(), content->FindAsset<WeaponAsset>("Weapons/Cannon"));
    EXPECT_EQ(gun.bullet.Source(), content->FindTemplate("Bullet"));

    // A write to one copy must reach neither its sibling nor, through the template, later copies.
    first.GetComponent<Tank>()->speed = 1.0f;
    EXPECT_EQ(second.GetComponent<Tank>()->speed, 7.5f);
    Destroy(first);
    // A frame passes after the destroy before the second copy is checked again.
    engine.Tick();
    ExpectReferencesInside(second);
}

TEST_F(TemplateTest, ObjectsTakeNameTagLayerActiveFlagAndTransformFromContent) {
    ASSERT_NE(content, nullptr) << Errors();
    SceneObject& tank = Make("Tank");
    EXPECT_EQ(tank.Tag(), "Enemy");
    EXPECT_EQ(tank.Layer(), 10);
    ExpectNear(tank.Position(), {1, 2, 3});
    // A quarter turn: an unturned object faces +Z, as the half turn to -Z in the next test shows.
    ExpectNear(tank.Forward(), {1, 0, 0});
    ExpectNear(tank.LocalScale(), {2, 2, 2});
    // The nested root takes the overrides; what it does not override comes from its template.
    SceneObject& gun = *tank.FindChild("Body/Gun");
    ExpectNear(gun.LocalPosition(), {0, 2, 0});
    ExpectNear(gun.FindChild("Barrel/Muzzle")->LocalPosition(), {0, 0, 2});
    EXPECT_EQ(gun.ComponentCount(), 2u);  // the template's turret and the probe the tank adds
    EXPECT_FALSE(gun.GetComponent<Probe>()->Enabled());
    EXPECT_FALSE(tank.FindChild("Body/Shell")->ActiveSelf());
    EXPECT_EQ(Make("Bullet").Layer(), 12);
}

TEST_F(TemplateTest, KeepsTheWorldOrTheLocalTransformUnderAParent) {
    ASSERT_NE(content, nullptr) << Errors();
    SceneObject& parent = SceneObject::Create("parent");
    // The offset makes the two modes differ; with the parent at the origin both would give the
    // same position.
    parent.SetPosition({10, 0, 0});
    SceneObject& world = Make("Tank", &parent, true);
    SceneObject& local = Make("Tank", &parent, false);
    EXPECT_EQ(world.Parent(), &parent);
    // Keeping the world transform leaves the copy at x = 1, although its parent stands at x = 10.
    ExpectNear(world.Position(), {1, 2, 3});
    ExpectNear(local.LocalPosition(), {1, 2, 3});
    // Keeping the local transform adds the parent's offset: 10 + 1 = 11.
    ExpectNear(local.Position(), {11, 2, 3});

    // This overload takes a position and rotation in world space, so the parent's offset does not
    // show in the result. They replace the template's own placement.
    SceneObject& placed =
        *Instantiate(*content->FindTemplate("Tank"), Vec3{0, 0, 5}, Euler(0, 180, 0), &parent);
    ExpectNear(placed.Position(), {0, 0, 5});
    ExpectNear(placed.Forward(), {0, 0, -1});
}

TEST_F(TemplateTest, AfterLoadHooksRunBeforeAnyWakeAndWakeSeesTheWholeTree) {
    ASSERT_NE(content, nullptr) << Errors();
    Make("Tank");
    // The bar is inactive: its hook runs, its wake does not. The gun's probe is disabled, but a
    // disabled component still wakes with its active object.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"load tank", "load bar", "load gun",
                                                   "wake tank sees Muzzle", "wake gun sees Body"}));
}

TEST_F(TemplateTest, ALiveObjectIsCopiedAsItIsNow) {
    ASSERT_NE(content, nullptr) << Errors();
    SceneObject& outsider = SceneObject::Create("outsider");
    SceneObject& original = Make("Tank");
    // From here the original departs from its template, so a copy made from the template instead
    // of the live object would fail the checks below.
    Booster& added = original.FindChild("Body")->AddComponent<Booster>();
    added.boost = 3.0f;
    added.target = original.GetComponent<Health>();
    // Lies outside the copied tree, unlike the target above: the copy must keep pointing at this
    // very object.
    added.outside = outsider;
    original.GetComponent<Tank>()->speed = 2.0f;
    original.FindChild("Body/WheelL")->SetActive(false);

    // Drops the entries that making the original wrote; the journal then holds the copy's alone.
    Journal().clear();
    SceneObject& copy = *Instantiate(original);
    ExpectReferencesInside(copy);
    const Booster& copied = *copy.FindChild("Body")->GetComponent<Booster>();
    EXPECT_EQ(copied.boost, 3.0f);
    // A reference within the tree is moved to the matching component of the copy.
    EXPECT_EQ(copied.target.Get(), copy.GetComponent<Health>());
    EXPECT_EQ(copied.outside.Get(), &outsider);
    EXPECT_EQ(copy.GetComponent<Tank>()->speed, 2.0f);
    EXPECT_FALSE(copy.FindChild("Body/WheelL")->ActiveSelf());
    EXPECT_EQ(copy.FindChild("Body/Gun")->GetComponent<Turret>()->bullet.Source(),
              content->FindTemplate("Bullet"));
    // Copies get their hooks, then wake, as instances of templates do.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"load tank", "load bar", "load gun",
                                                   "wake tank sees Muzzle", "wake gun sees Body"}));
}

TEST_F(TemplateTest, ACopyLacksOnlyTheComponentsWhoseTypeIsNotRegistered) {
    ASSERT_NE(content, nullptr) << Errors();
    SceneObject& original = SceneObject::Create("original");
    original.AddComponent<Unregistered>();
    original.AddComponent<Health>().maxHealth = 7.0f;
    // Has to exist before the copy is made, to catch the error logged meanwhile.
    LogCapture log;
    SceneObject& copy = *Instantiate(original);
    // Health alone is left: the copy goes ahead without the unknown component.
    EXPECT_EQ(copy.ComponentCount(), 1u);
    EXPECT_EQ(copy.GetComponent<Health>()->maxHealth, 7.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unregistered"));
}

TEST_F(TemplateTest, ASceneObjectNamedAsPrefabIsCopiedFromTheScene) {
    ASSERT_NE(content, nullptr) << Errors();
    const std::vector<SceneObject*> objects = content->FindScene("Arena")->Build(nullptr, false);
    const Turret& spawner = *objects[1]->GetComponent<Turret>();
    // This prefab holds an object of the scene, so it answers through Object(), where one naming a
    // template answers through Source().
    ASSERT_EQ(spawner.bullet.Object(), objects[1]->FindChild("Template"));
    SceneObject& pool = SceneObject::Create("pool");
    SceneObject& bullet = *Instantiate(spawner.bullet, &pool, false);
    EXPECT_EQ(bullet.Parent(), &pool);
    EXPECT_EQ(bullet.GetComponent<Health>()->maxHealth, 40.0f);
    // The copied object is inactive in the scene and the copy keeps that flag.
    EXPECT_FALSE(bullet.ActiveSelf());
}

TEST_F(TemplateTest, AnEmptyPrefabGivesNothing) {
    ASSERT_NE(content, nullptr) << Errors();
    LogCapture log;
    EXPECT_EQ(Instantiate(Prefab()), nullptr);
    SceneObject& gone = SceneObject::Create("gone");
    const Prefab prefab(gone);
    Destroy(gone);
    // The prefab turns empty as soon as its object is destroyed, without a tick in between.
    EXPECT_FALSE(prefab);
    EXPECT_EQ(Instantiate(prefab), nullptr);
    // One error for each of the two Instantiate calls; testing the prefab as a bool logs none.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace engine::testing
