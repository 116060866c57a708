/*
 * Tests the set-up of a returning player on a fresh device, and the record that the pack ships for
 * it. The fixture tests run the set-up against the local backend and use its outcome as a probe:
 * SignedUp means that nobody was signed in before the call, AlreadySignedIn that someone was. The
 * last test needs no backend; it loads the pack and checks that the stages, car and items the
 * record names exist there.
 */
#include "app/ReturningPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "app/tests/FreshDataFolder.h"

#include "common/RecordJson.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/Drops.h"
#include "profile/CarsData.h"
#include "profile/ProfileContent.h"
#include "profile/service/ProfileStageRecords.h"
#include "profile/service/VXHProfile.h"
#include "testkit/PackLoading.h"

namespace {

namespace fs = std::filesystem;
using Outcome = ReturningPlayer::Outcome;

using ReturningPlayerTest = apptest::FreshDataFolderTest;

// Goes the whole way round: the set-up writes the record, the start-up reads it back, and the
// values are compared with those of the pack's file. The literals below therefore have to change
// together with Returning.json.
TEST_F(ReturningPlayerTest, AFreshFolderGetsTheRecordWhichTheStartUpLoads) {
    const ReturningPlayer::Result first = ReturningPlayer::SetUp(PackRecord());
    ASSERT_EQ(first.outcome, Outcome::SignedUp) << first.message;
    ASSERT_FALSE(first.userId.empty());

    // The device now has a player: a second set-up leaves the account and its record alone.
    const ReturningPlayer::Result second = ReturningPlayer::SetUp(PackRecord());
    // The same user id shows that the second call found the first account and did not sign up
    // another.
    EXPECT_EQ(second.outcome, Outcome::AlreadySignedIn) << second.message;
    EXPECT_EQ(second.userId, first.userId);

    StartUp();
    // The fixture counts PlayerProfileNewlyCreated events here, so zero means that the start-up
    // found the record the set-up had stored.
    EXPECT_EQ(created_, 0) << "the start-up made a new player's record";
    const VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->ProfileData.MiniProfile.UserId, first.userId);
    EXPECT_EQ(player->ProfileData.MiniProfile.DisplayName, "Returner");
    const VXH::ProfileStats& stats = player->ProfileStats;
    EXPECT_EQ(stats.Gold, 2500);
    EXPECT_EQ(stats.Gems, 60);
    EXPECT_EQ(stats.XP, 1500);
    EXPECT_EQ(stats.ActiveTutorialStage, 3);
    EXPECT_EQ(stats.SelectedStageID, "Stage1");
    std::vector<std::string> stages;
    for (const VXH::StageData& stage : stats.Stages) {
        stages.push_back(stage.ID);
    }
    // Vector equality checks the order and the number of the stages as well as their ids.
    EXPECT_EQ(stages, (std::vector<std::string>{"Stage1", "Stage2", "Stage3", "Stage4"}));
    ASSERT_TRUE(stats.EquippedCar);
    EXPECT_EQ(stats.EquippedCar->ID, "LaraCar");
}

// The cases share one data folder and run in turn, so a case that left somebody signed in would
// spoil those after it and the final set-up.
TEST_F(ReturningPlayerTest, AFileThatCannotServeIsRefusedByNameAndLeavesTheDeviceFresh) {
    struct Case {
        const char* name;
        std::string text;  // none: the file is missing
        const char* why;
    };
    // Each row gets a step further than the one before: the file opens, then it parses, then its
    // types fit, and at last only the stages are lacking.
    const std::vector<Case> cases = {
        {"missing.json", "", "cannot be opened"},
        {"not-json.json", "{\"ProfileStats\": ", "not JSON"},
        {"wrong-shape.json", R"({"ProfileStats": {"Gold": "plenty"}})", "must be number"},
        {"no-stages.json", R"({"ProfileStats": {"Gold": 5}})", "no ProfileStats with stages"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        // An empty text stands for a file that is never written, so the path leads nowhere.
        const fs::path file = bad.text.empty() ? folder_ / bad.name : WriteFile(bad.name, bad.text);
        const ReturningPlayer::Result result = ReturningPlayer::SetUp(file);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        // The message has to carry the full path as well as the reason, so that a user can tell
        // which file was refused.
        EXPECT_NE(result.message.find(file.string()), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(bad.why), std::string::npos) << result.message;
    }
    // Nobody was signed in on the way: the pack's record still finds a fresh device.
    EXPECT_EQ(ReturningPlayer::SetUp(PackRecord()).outcome, Outcome::SignedUp);
}

TEST_F(ReturningPlayerTest, ARecordTheBackendRefusesIsUndoneAndSignedOutAgain) {
    // Larger than any database write the backend takes.
    nlohmann::json record = nlohmann::json::parse(std::ifstream(PackRecord()));
    // 17 << 20 is 17 * 1048576 = 17825792 characters. The rest of the record is the pack's own, so
    // it is the size that gets it refused.
    record["PlayerInfo"]["PlayerName"] = std::string(17 << 20, 'a');
    const fs::path file = WriteFile("oversized.json", record.dump());
    const ReturningPlayer::Result refused = ReturningPlayer::SetUp(file);
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_NE(refused.message.find("the backend refused the returning player's record"), std::string::npos)
        << refused.message;
    // SignedUp, and not AlreadySignedIn, shows that the refused attempt left no player on the
    // device.
    EXPECT_EQ(ReturningPlayer::SetUp(PackRecord()).outcome, Outcome::SignedUp);
}

// The asset ids of the stages the splash scene gives the game statics.
std::vector<std::string> StatedStages() {
    std::ifstream in(testkit::SourcePath("content") / "scenes/SplashScreen.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> stages;
    for (const nlohmann::json& object : scene.value("objects", nlohmann::json::array())) {
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
            // The defaults let objects without components and components without a type be passed
            // over.
            if (component.value("type", "") == "GameStatics") {
                // A scene without GameStatics leaves the list empty, which the caller must check,
                // or its loop over the stages would pass without testing one.
                stages = component["fields"].value("StageScriptables", std::vector<std::string>());
            }
        }
    }
    return stages;
}

// The pack's returning player has to fit the pack: every stage open, and the equipment one the
// catalogues know, or the home screen and the match fall back to their first entries.
TEST(ReturningPlayerRecord, UnlocksEveryStageOfThePackAndEquipsWhatTheCataloguesHold) {
    // The registry is filled before LoadPack is handed it, since the typed FindAsset lookups below
    // depend on the content types registered here.
    engine::TypeRegistry registry;
    RegisterProfileContent(registry);
    const std::unique_ptr<engine::Content> pack =
        testkit::LoadPack("content", registry, {"assets", "templates"});
    ASSERT_NE(pack, nullptr);
    std::ifstream in(testkit::SourcePath("content") / "backend/players/Returning.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Read as the profile reads the stored record.
    Brackwyn::Common::RecordResult<VXH::CollectiveProfile> record =
        Brackwyn::Common::RecordJson::Read<VXH::CollectiveProfile>(text);
    // A failed read has to end the test here, because the value is dereferenced next.
    ASSERT_TRUE(record) << record.error;
    VXH::ProfileStats& stats = record.value->ProfileStats;
    // The game's stages are the ones the splash scene's game statics list.
    const std::vector<std::string> stages = StatedStages();
    ASSERT_FALSE(stages.empty());
    for (const std::string& asset : stages) {
        const StageScriptable* stage = pack->FindAsset<StageScriptable>(asset);
        ASSERT_NE(stage, nullptr) << asset;
        // Two kinds of id are in play: the scene lists asset ids, while unlocking goes by the ID
        // held inside the stage asset.
        EXPECT_TRUE(stats.IsStageUnlocked(stage->ID)) << stage->ID;
    }
    EXPECT_TRUE(stats.IsStageUnlocked(stats.SelectedStageID)) << stats.SelectedStageID;
    EXPECT_GE(stats.ActiveTutorialStage, VXH::ProfileStageRecords::kTutorialStagesCount);

    const CarsData* cars = pack->FindAsset<CarsData>("Catalogues/CarsData");
    const Drops* items = pack->FindAsset<Drops>("Items/Drops");
    ASSERT_NE(cars, nullptr);
    ASSERT_NE(items, nullptr);
    // The three are optional in the record and are dereferenced below, so a missing one has to end
    // the test.
    ASSERT_TRUE(stats.EquippedCar && stats.EquippedWeapon && stats.EquippedArmor);
    EXPECT_GE(cars->ReturnCarIndex(stats.EquippedCar->ID), 0) << stats.EquippedCar->ID;
    for (const VXH::EquippedItemData* equipped : {&*stats.EquippedWeapon, &*stats.EquippedArmor}) {
        EXPECT_NE(items->GetItem(equipped->ID), nullptr) << equipped->ID;
        // Being in the catalogue is not enough: the equipped item also needs an inventory slot
        // with the same ID.
        EXPECT_TRUE(std::any_of(stats.Inventory.begin(), stats.Inventory.end(),
                                [&](const VXH::InventorySlotData& slot) { return slot.ID == equipped->ID; }))
            << equipped->ID << " is equipped but not held";
    }
    // Covers the cars and items that are held but not equipped, which the checks above do not
    // reach.
    for (const VXH::OwnedCar& car : stats.OwnedCars) {
        EXPECT_GE(cars->ReturnCarIndex(car.ID), 0) << car.ID;
    }
    for (const VXH::InventorySlotData& slot : stats.Inventory) {
        EXPECT_NE(items->GetItem(slot.ID), nullptr) << slot.ID;
    }
}

}  // namespace
