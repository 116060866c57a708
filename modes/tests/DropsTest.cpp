/*
 * Checks the item catalogue against the game pack, first the lookup by id and back, then the
 * remote base values written into the items it finds. The fixture loads the pack anew for each
 * test, because both tests change the loaded assets. Expected ids and assets come from the pack's
 * data, so renaming an item there breaks these tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/armor/ArmorScriptable.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "interfaces/profile/Item.h"
#include "modes/Drops.h"
#include "modes/ModesContent.h"
#include "testkit/PackLoading.h"

namespace {

class DropsTest : public ::testing::Test {
protected:
    DropsTest() {
        // Registration comes first because the loader is handed this registry to work with.
        RegisterModesContent(registry);
        content = testkit::LoadPack("content", registry,
                                    {"assets/Items", "assets/Drops", "templates/Drops", "assets/Armors",
                                     "assets/Powerups", "assets/Weapons", "templates/Weapons",
                                     "templates/Bullets", "templates/Effects", "assets/Audio"});
    }

    // Declared before the content, so it is destroyed after the content that was loaded with it.
    engine::TypeRegistry registry;
    std::unique_ptr<engine::Content> content;
};

TEST_F(DropsTest, TheCatalogueFindsEveryListedItemByIdAndTheFirstOfTwoWithOneId) {
    ASSERT_NE(content, nullptr);
    Drops& drops = *content->FindAsset<Drops>("Items/Drops");
    const Item* basic = content->FindAsset<Item>("Armors/BasicArmor");
    const Item* mirror = content->FindAsset<Item>("Armors/MirrorArmor");
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(drops.GetItem("Armor_Common_BasicArmor"), basic);
    EXPECT_EQ(drops.GetItem("Armor_Uncommon_MirrorArmor"), mirror);
    EXPECT_EQ(drops.GetItem("Damage_Rare_HomingLauncher"), content->FindAsset<Item>("Weapons/HomingGun"));
    // An id that no listed item has gives null.
    EXPECT_EQ(drops.GetItem("Armor_None"), nullptr);
    EXPECT_EQ(drops.GetId(*basic), "Armor_Common_BasicArmor");

    // A rare item and a resource that reuse a common item's id do not take its place.
    Item twin;
    twin.ID = "Armor_Common_BasicArmor";
    drops.RareItems.emplace_back(&twin);
    drops.Resources.emplace_back(&twin);
    // The twin was pushed straight into the lists, so the dictionaries are built again to take it
    // into account.
    drops.BuildDictionaries();
    EXPECT_EQ(drops.GetItem("Armor_Common_BasicArmor"), basic);
    EXPECT_EQ(drops.GetItem("Armor_Uncommon_MirrorArmor"), mirror);
    EXPECT_EQ(drops.GetId(twin), "") << "an item whose id is taken is not catalogued";
}

TEST_F(DropsTest, RemoteBaseValuesReachTheirItemsAndARecordOfNoSuchItemIsLoggedAndSkipped) {
    ASSERT_NE(content, nullptr);
    Drops& drops = *content->FindAsset<Drops>("Items/Drops");
    auto& basic = *content->FindAsset<ArmorScriptable>("Armors/BasicArmor");
    auto& mirror = *content->FindAsset<ArmorScriptable>("Armors/MirrorArmor");
    auto& shotgun = *content->FindAsset<WeaponScriptable>("Weapons/Shotgun");
    // Made before the updates, so that it catches the errors they log.
    engine::LogCapture log;

    // The two bad records stand between two good ones: an update that stopped at the first bad one
    // would leave the mirror armour unchanged.
    drops.UpdateArmorBaseVariables({{"Armor_Common_BasicArmor", 120.0f, 6.0f, Rarity::Common},
                                    {"Armor_Rare_Nowhere", 1.0f, 1.0f, Rarity::Rare},
                                    {"Damage_Uncommon_ScatterGun", 2.0f, 2.0f, Rarity::Uncommon},
                                    {"Armor_Uncommon_MirrorArmor", 90.0f, 5.0f, Rarity::Uncommon}});
    drops.UpdateWeaponsBaseVariables({{"Damage_Uncommon_ScatterGun", 33.0f, 3.0f, 60.0f, Rarity::Uncommon}});

    EXPECT_EQ(basic.baseArmorHealth, 120.0f);
    EXPECT_EQ(basic.UpgradeIncrementBase, 6.0f);
    EXPECT_EQ(mirror.baseArmorHealth, 90.0f) << "the records after a bad one still apply";
    // The record's last number, 60, lands in Modifier and its middle one, 3, in IncrementBase; the
    // first, 33, is not checked here.
    EXPECT_EQ(shotgun.Modifier, 60.0f);
    EXPECT_EQ(shotgun.IncrementBase, 3.0f);
    // The whole list is compared, so an error from the weapon update would fail this too.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Couldn't find item with ID = Armor_Rare_Nowhere",
                                        "Couldn't find item with ID = Damage_Uncommon_ScatterGun"}))
        << "a weapon's id in the armour records is no armour";
}

}  // namespace
