/*
 * Checks what a loaded pack hands out: shared assets by id and type, resources by name, templates,
 * and the project settings. The TestPack fixture has loaded the small test pack before a test body
 * runs and holds content, registry, errors and engine. Only one pack can live at a time, so
 * another load succeeds only after the first pack is released. The last test does without the
 * fixture and reads the settings of the game's own pack.
 */
#include <gtest/gtest.h>

#include "engine/tests/content/TestTypes.h"

namespace engine::testing {
namespace {

using ContentTest = TestPack;

TEST_F(ContentTest, EveryAssetIsOneSharedInstanceWithItsReferencesResolved) {
    ASSERT_NE(content, nullptr) << Errors();
    auto* cannon = content->FindAsset<WeaponAsset>("Weapons/Cannon");
    auto* laser = content->FindAsset<LaserAsset>("Weapons/Laser");
    auto* stage = content->FindAsset<StageAsset>("Stages/Stage1");
    ASSERT_TRUE(cannon && laser && stage);

    // Pointers are compared, not contents: the reward, the first list entry and the lookup all
    // have to be the same object.
    EXPECT_EQ(stage->reward.Get(), cannon);
    ASSERT_EQ(stage->weapons.size(), 2u);
    EXPECT_EQ(stage->weapons[0].Get(), cannon);
    EXPECT_EQ(stage->weapons[1].Get(), laser);
    EXPECT_EQ(cannon->upgrade.Get(), laser);
    // A prefab field refers to the pack's own template, not to a copy of it.
    EXPECT_EQ(cannon->bulletPrefab.Source(), content->FindTemplate("Bullet"));

    // A change made through one holder is seen by every other.
    stage->reward->damage = 99.0f;
    EXPECT_EQ(content->FindAsset<WeaponAsset>("Weapons/Cannon")->damage, 99.0f);

    // A search by type takes derived types in, so the laser is among the weapons. The other way
    // round does not hold: asking for the cannon as a LaserAsset gives null, just as an unknown id
    // does.
    EXPECT_EQ(content->AssetsOfType<WeaponAsset>(), (std::vector<WeaponAsset*>{cannon, laser}));
    EXPECT_EQ(content->AssetsOfType<LaserAsset>(), (std::vector<LaserAsset*>{laser}));
    EXPECT_EQ(content->FindAsset<LaserAsset>("Weapons/Cannon"), nullptr);
    EXPECT_EQ(content->FindAsset("Weapons/Missing"), nullptr);
    EXPECT_EQ(cannon->AssetId(), "Weapons/Cannon");
}

TEST_F(ContentTest, FieldsTakeContentValuesAndKeepTheirDefaultsOtherwise) {
    ASSERT_NE(content, nullptr) << Errors();
    const auto& cannon = *content->FindAsset<WeaponAsset>("Weapons/Cannon");
    EXPECT_EQ(cannon.ID, "cannon");
    EXPECT_EQ(cannon.bulletCount, 3);
    EXPECT_EQ(cannon.damage, 12.5f);
    EXPECT_EQ(cannon.element, Element::Ice);
    // The size is asserted first, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(cannon.stacks.size(), 2u);
    EXPECT_EQ(cannon.stacks[0].amount, 2);
    EXPECT_EQ(cannon.stacks[0].multiplier, 1.5f);
    EXPECT_EQ(cannon.stacks[0].element, Element::Fire);  // the record's default
    EXPECT_EQ(cannon.stacks[1].amount, 1);
    EXPECT_EQ(cannon.stacks[1].element, Element::Shock);  // by number

    // The derived type reads its base's fields and keeps the defaults of the ones left out.
    const auto& laser = *content->FindAsset<LaserAsset>("Weapons/Laser");
    EXPECT_EQ(laser.ID, "laser");
    EXPECT_EQ(laser.length, 25.0f);
    EXPECT_EQ(laser.bulletCount, 1);
    // References left out of the content stay empty and read as false.
    EXPECT_FALSE(laser.upgrade);
    EXPECT_FALSE(laser.bulletPrefab);

    const auto& stage = *content->FindAsset<StageAsset>("Stages/Stage1");
    EXPECT_EQ(stage.waves, (std::array<int, 3>{3, 5, 8}));
    EXPECT_EQ(stage.colour, Color(1.0f, 0.5f, 0.0f, 1.0f));
}

// Loading goes in two rounds, first the fields of the assets and then the hooks. In a single round
// in id order, the cannon's hook would run before the laser's damage of 30 was read and would pick
// up the default instead.
TEST_F(ContentTest, AfterLoadHooksRunOnceEachWhenEveryAssetHasItsFields) {
    ASSERT_NE(content, nullptr) << Errors();
    const auto& cannon = *content->FindAsset<WeaponAsset>("Weapons/Cannon");
    const auto& laser = *content->FindAsset<LaserAsset>("Weapons/Laser");
    // Exactly 1: a hook run for the base type and again for the derived type would leave the laser
    // at 2.
    EXPECT_EQ(cannon.afterLoads, 1);
    EXPECT_EQ(laser.afterLoads, 1);  // inherited from the base's registration
    // The cannon's hook reads the laser, which sorts after it: its fields were set already.
    EXPECT_EQ(cannon.upgradeDamage, 30.0f);
}

TEST_F(ContentTest, ResourcesAreFoundByNameAndType) {
    ASSERT_NE(content, nullptr) << Errors();
    const auto* translation = content->Resource<TextTable>("Translation");
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation->keys, (std::vector<std::string>{"play", "quit"}));
    // The name exists but its type is another, so the lookup gives null instead of a pointer of
    // the wrong type.
    EXPECT_EQ(content->Resource<WeaponAsset>("Translation"), nullptr);
    EXPECT_EQ(content->Resource<TextTable>("Permissions_Settings"), nullptr);
    // Assets are not resources.
    EXPECT_EQ(content->Resource<WeaponAsset>("Weapons/Cannon"), nullptr);
}

TEST_F(ContentTest, OnePackAtATime) {
    ASSERT_NE(content, nullptr) << Errors();
    EXPECT_EQ(&Content::Get(), content.get());
    std::vector<ContentError> secondErrors;
    // Refused while the fixture's pack is alive: null comes back with a single error, and the
    // first pack stays in place until the reset below.
    EXPECT_EQ(Content::Load(TestPackRoot(), registry, secondErrors), nullptr);
    ASSERT_EQ(secondErrors.size(), 1u);
    // The test holds the only owner, so letting go also ends the global access through
    // Content::Get.
    content.reset();
    EXPECT_FALSE(Content::Exists());
}

TEST_F(ContentTest, AFolderListLoadsPartOfThePack) {
    // The reset has to come first. With the assignment alone, Load would run while the old pack
    // still lived and would return null.
    content.reset();
    // The cannon refers to the laser and to the Bullet template, and both lie in these two
    // folders, so this part of the pack can resolve its references by itself.
    content = Content::Load(TestPackRoot(), registry, errors, LoadOptions{{"assets/Weapons", "templates"}});
    ASSERT_NE(content, nullptr) << Errors();
    EXPECT_NE(content->FindAsset("Weapons/Cannon"), nullptr);
    EXPECT_EQ(content->FindAsset("Stages/Stage1"), nullptr);
    EXPECT_EQ(content->Resource<TextTable>("Translation"), nullptr);
    EXPECT_NE(content->FindTemplate("Parts/Turret"), nullptr);
    EXPECT_EQ(content->FindScene("Arena"), nullptr);
}

TEST_F(ContentTest, SettingsGiveTheEngineItsLayersAndTiming) {
    ASSERT_NE(content, nullptr) << Errors();
    // Set to another value first, so that the 0.02 below can only come from ApplyTo and not from
    // the engine's default.
    engine.SetFixedStep(0.5);
    content->Settings().ApplyTo(engine);
    EXPECT_EQ(engine.Settings().fixedStep, 0.02);
    EXPECT_EQ(engine.Layers().NameToLayer("Enemy"), 10);
    EXPECT_FALSE(engine.Layers().Collide(10, 10));
    EXPECT_TRUE(engine.Layers().Collide(10, 12));
    // The order counts: a scene's place in this list is its build index, so Arena is 1.
    EXPECT_EQ(content->Settings().Scenes(), (std::vector<std::string>{"Empty", "Arena", "Garage"}));
}

// The game's own pack: its settings, which every later library builds on.
TEST(GamePackTest, SettingsHoldTheGamesLayersTimingAndBuildList) {
    // Stays empty, as the settings file needs no registered types.
    TypeRegistry registry;
    std::vector<ContentError> errors;
    // Naming only the settings file reads nothing else: the scenes will hold types of every library.
    const std::unique_ptr<Content> content =
        Content::Load(GamePackRoot(), registry, errors, LoadOptions{{"settings.json"}});
    ASSERT_NE(content, nullptr) << (errors.empty() ? "" : errors.front().ToString());
    const ContentSettings& settings = content->Settings();
    EXPECT_EQ(settings.FixedStep(), 0.02);
    EXPECT_EQ(settings.TargetFrameRate(), 30);
    // SplashScreen is index 0 and PVPScene is 4. A name put in the middle would shift the index of
    // each one after it.
    EXPECT_EQ(settings.Scenes(), (std::vector<std::string>{"SplashScreen", "MainMenu", "GameScene",
                                                           "TutorialScene", "PVPScene"}));
    const LayerTable& layers = settings.Layers();
    for (const char* name : {"Obstacle", "Ground", "Player", "Enemy", "Kill"}) {
        // Layer 0 is a valid answer, so the check asks for 0 or more.
        EXPECT_GE(layers.NameToLayer(name), 0) << name;
    }
    EXPECT_EQ(layers.NameToLayer("Enemy"), 10);   // what player-side cars target
    EXPECT_EQ(layers.NameToLayer("Player"), 12);  // the user's car in the wave mode, which enemies target
    for (int layer = 17; layer <= 19; ++layer) {
        EXPECT_FALSE(layers.LayerToName(layer).empty()) << layer;  // versus opponents
    }
}

}  // namespace
}  // namespace engine::testing
