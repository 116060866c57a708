/*
 * Checks weapon content at load time, before any weapon is made. The first test writes a small
 * pack that loads, spoils one file at a time and compares the single error with the expected file,
 * field and message. The second loads the real content pack and checks which collision layers
 * meet, since a weapon's range sphere can only find cars on layers that its own layer collides
 * with.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatContent.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tests/content/TestTypes.h"
#include "testkit/PackLoading.h"

namespace combat::testing {
namespace {

// Holds plain pointers, so the texts must outlive the cases. An empty file name matches nothing in
// the pack and leaves it as it is.
struct RefusalCase {
    const char* name;
    const char* file;  // written over the good pack's file of that name
    const char* text;
    const char* errorFile;  // none when the pack loads
    const char* errorField;
    const char* errorMessage;
};

// The smallest weapon that loads. The names in its prefab fields refer to files under templates,
// so Gun here means templates/Gun.json although the asset is called Gun too.
constexpr const char* kGoodWeapon = R"({"type": "NormalWeaponScriptable", "fields": {
    "ID": "Damage_Common_Gun", "baseAttackSpeedValue": 0.2, "baseBulletAmount": 1,
    "weaponPrefab": "Gun", "bulletPrefab": "Bullet", "bulletPoolerPrefab": "Pool", "aimingSpritePrefab": "Marker"}})";

// Replaces the first match only, so callers pass the key together with its value; the word Gun
// alone would be found inside the ID first. Text that does not occur makes std::string::replace
// throw std::out_of_range.
std::string WeaponWith(const std::string& from, const std::string& to) {
    std::string text = kGoodWeapon;
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(WeaponContentTest, TheLoaderRefusesEmptyVolleysPeriodsBurstsAndTemplatesWithoutTheirComponent) {
    // Cases start from these files and overwrite at most one, so an error can be traced to that
    // change. No weapon refers to Burst, which shows that templates are checked even when unused.
    const std::map<std::string, std::string> good = {
        {"settings.json", "{}"},
        {"assets/Gun.json", kGoodWeapon},
        {"templates/Gun.json", R"({"components": [{"type": "SphereCollider", "fields": {"isTrigger": true}},
            {"type": "NormalWeaponScript", "fields": {"shootingPoint": ".", "RangeCollider": "."}}]})"},
        {"templates/Bullet.json", R"({"components": [{"type": "SphereCollider"}, {"type": "RigidBody"},
            {"type": "NormalBulletScript", "fields": {"rBody": "."}}]})"},
        {"templates/Burst.json", R"({"components": [{"type": "SphereCollider"}, {"type": "RigidBody"},
            {"type": "ExplodeyBulletScript", "fields": {"rBody": ".", "SpawnedBulletCount": 8}}]})"},
        {"templates/Pool.json", R"({"components": [{"type": "PlayerBulletsPoolManager"}]})"},
        {"templates/Marker.json", "{}"},
    };
    // Kept as named strings because the cases below store their c_str() pointers; temporaries
    // would be gone before the loop reads them.
    const std::string noBullets = WeaponWith(R"("baseBulletAmount": 1)", R"("baseBulletAmount": 0)");
    const std::string noPeriod =
        WeaponWith(R"("baseAttackSpeedValue": 0.2)", R"("baseAttackSpeedValue": -1)");
    const std::string markerAsWeapon = WeaponWith(R"("weaponPrefab": "Gun")", R"("weaponPrefab": "Marker")");
    const std::string markerAsBullet =
        WeaponWith(R"("bulletPrefab": "Bullet")", R"("bulletPrefab": "Marker")");
    const std::string markerAsPool =
        WeaponWith(R"("bulletPoolerPrefab": "Pool")", R"("bulletPoolerPrefab": "Marker")");
    // A bad value is reported with the path of its field. A template lacking its component is
    // reported against the weapon asset with an empty field, and the message names the reference
    // instead.
    const RefusalCase cases[] = {
        {"a weapon with its templates loads", "", "", "", "", ""},
        {"no bullets a volley", "assets/Gun.json", noBullets.c_str(), "assets/Gun.json", "baseBulletAmount",
         "must be above 0"},
        {"no time between volleys", "assets/Gun.json", noPeriod.c_str(), "assets/Gun.json",
         "baseAttackSpeedValue", "must be above 0"},
        {"a burst of no bullets", "templates/Burst.json",
         R"({"components": [{"type": "SphereCollider"}, {"type": "RigidBody"},
            {"type": "ExplodeyBulletScript", "fields": {"rBody": ".", "SpawnedBulletCount": 0}}]})",
         "templates/Burst.json", "Burst[ExplodeyBulletScript].SpawnedBulletCount", "must be above 0"},
        {"a weapon object without a weapon", "assets/Gun.json", markerAsWeapon.c_str(), "assets/Gun.json", "",
         "weaponPrefab: the template has no WeaponPrefabScripts on its root"},
        {"a bullet without a bullet", "assets/Gun.json", markerAsBullet.c_str(), "assets/Gun.json", "",
         "bulletPrefab: the template has no BaseBulletScript on its root"},
        {"a pool without a pool", "assets/Gun.json", markerAsPool.c_str(), "assets/Gun.json", "",
         "bulletPoolerPrefab: the template has no BulletManagerClass on its root"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a file spoiled by one cannot affect the next.
        engine::testing::TemporaryPack pack;
        for (const auto& [file, text] : good) {
            pack.Write(file, file == c.file ? std::string(c.text) : text);
        }
        engine::TypeRegistry registry;
        RegisterCombatContent(registry);
        std::vector<engine::ContentError> errors;
        const std::unique_ptr<engine::Content> content = engine::Content::Load(pack.Root(), registry, errors);
        if (*c.errorFile == '\0') {
            ASSERT_NE(content, nullptr) << errors.front().ToString();
            // The asset's text gives no item type; the expected Damage agrees with the first part
            // of its ID.
            EXPECT_EQ(content->FindAsset<WeaponScriptable>("Gun")->Type, ItemType::Damage);
            continue;
        }
        EXPECT_EQ(content, nullptr);
        // One mistake must give one error, without follow-up errors from files that depend on the
        // spoiled one.
        ASSERT_EQ(errors.size(), 1u) << errors.front().ToString();
        EXPECT_EQ(errors[0].file, c.errorFile);
        EXPECT_EQ(errors[0].field, c.errorField);
        EXPECT_EQ(errors[0].message, c.errorMessage);
    }
}

TEST(WeaponContentTest, ARangeSphereOnAPlayerSideCarsLayerMeetsTheCarsItTargetsButNotTheRollingSpheres) {
    engine::TypeRegistry registry;
    RegisterCombatContent(registry);
    const std::unique_ptr<engine::Content> content =
        testkit::LoadPack("content", registry, {"settings.json"});
    ASSERT_NE(content, nullptr);
    engine::Engine engine;
    // The layer names and their collision pairs come from the pack's settings, so these must be
    // applied before the table is asked about them.
    content->Settings().ApplyTo(engine);
    const engine::LayerTable& layers = engine.Layers();
    // A weapon takes its car's layer, so these are the layers a range sphere can have on the
    // player's side. If one did not meet Enemy, the weapons on it would list no car of that layer.
    for (const char* side : {"Player", "Opponent1", "Opponent2", "Opponent3"}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(layers.Collide(layers.NameToLayer(side), layers.NameToLayer("Enemy")));
        EXPECT_FALSE(layers.Collide(layers.NameToLayer(side), layers.NameToLayer("VehicleSphere")));
    }
}

}  // namespace
}  // namespace combat::testing
