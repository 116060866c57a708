#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Content.h"
#include "interfaces/profile/Item.h"
#include "modes/Drops.h"
#include "modes/ModesContent.h"
#include "testkit/PackLoading.h"

namespace {

class DropsTest : public ::testing::Test {
protected:
    DropsTest() {
        RegisterModesContent(registry);
        content = testkit::LoadPack(
            "content", registry,
            {"assets/Items", "assets/Armors", "assets/Powerups", "assets/Weapons", "templates/Weapons",
             "templates/Bullets", "templates/Effects", "assets/Audio"});
    }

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
    EXPECT_EQ(drops.GetItem("Armor_None"), nullptr);

    // A rare item and a resource that reuse a common item's id do not take its place.
    Item twin;
    twin.ID = "Armor_Common_BasicArmor";
    drops.RareItems.emplace_back(&twin);
    drops.Resources.emplace_back(&twin);
    drops.BuildDictionaries();
    EXPECT_EQ(drops.GetItem("Armor_Common_BasicArmor"), basic);
    EXPECT_EQ(drops.GetItem("Armor_Uncommon_MirrorArmor"), mirror);
}

}  // namespace
