/*
 * Plays through the store of a started match: what it offers, what an offer costs, and what buying
 * or leaving does. The fixture builds the stage's loot tables and the power-ups in code, and the
 * tests press the real buttons and then look at the player's gold, gems and inventory, the run's
 * list of bought items and the logged events. Profile, transaction manager and installed records
 * are shared state, set up before the match starts and dropped afterwards. A last test stands
 * apart from the match: it writes small content packs to disk and checks that a bought animation
 * lacking a required call is rejected at load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "combat/armor/ArmorScriptable.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "hud/InGameGarageUIScript.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/modes/LootTableScriptable.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/powerups/PowerUpManager.h"
#include "modes/powerups/PowerupLootTableScriptable.h"
#include "profile/ProfileContent.h"
#include "profile/service/VXHProfile.h"
#include "profile/store/StoreItem.h"
#include "profile/transactions/TransactionManager.h"
#include "testkit/StandInStageRecords.h"

namespace {

using hud::testing::InRunMatchTest;

constexpr int kStartGold = 1000;
constexpr int kStartGems = 100;
constexpr int kTutorialDone = 3;

// The heal has to stay last, since SetUp picks it out by index 2 to give it the odd chance of 34.
const char* const kPowerUps[] = {"MatchPowerups/IncreaseDamage", "MatchPowerups/IncreaseHealth",
                                 "MatchPowerups/RecoverHealth"};

// The wave interface's store in a started match: a local player with gold and gems past the tutorial,
// the stage's store tables of items of the test's own, and the match's power-ups with the heal.
class StoreTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        // Loot rolls and the engine's own random numbers come from separate generators, so both
        // are seeded to make a test repeatable.
        IGameStatics::SeedLootRandom(5);
        engine::Random::Seed(5);
        Player(kStartGold, kStartGems, kTutorialDone);
        IStageRecords::Install(&records);
        VXH::TransactionManager::Forget();
        // Opens the run whose transaction collects the purchases. Bought() dereferences
        // CurrentStageTransaction without a check, so it depends on this call.
        VXH::TransactionManager::Instance().StartStage("Stage1");

        resources_ = Table("Resources",
                           {Make("Resource_Common_Scrap", ItemType::Resource, Rarity::Common),
                            Make("Resource_Uncommon_Bolts", ItemType::Resource, Rarity::Uncommon)},
                           {60, 40});
        commons_ = Table("Commons", {Make("Armor_Common_Plate", ItemType::Armor, Rarity::Common)}, {100});
        rares_ = Table("Rares", {Make("Armor_Rare_Plate", ItemType::Armor, Rarity::Rare)}, {100});
        tables_.resourceTable = resources_.get();
        tables_.itemTables = {commons_.get(), rares_.get()};
        // Chances are matched to itemTables by position: 70 for the common armour, 30 for the rare
        // one.
        tables_.itemTableChances = {70, 30};
        stage_.ID = "Stage1";
        stage_.garageStoreSpawnTable = &tables_;
        match->stage = &stage_;

        powerUpTable_.lootTableName = "Store table";
        for (const char* id : kPowerUps) {
            powerUpTable_.PowerupList.emplace_back(content_->FindAsset<PowerUp>(id));
            // The chances 33, 33 and 34 add up to 100, the span the rolls are drawn from.
            powerUpTable_.chanceValue.push_back(id == kPowerUps[2] ? 34 : 33);
        }
        powerUps = &match->Owner().AddComponent<PowerUpManager>();
        powerUps->ScriptablePowerUpList = &powerUpTable_;
        match->PowerUpManager = powerUps;
        // The manager is given its table before it is initialised, and both happen before
        // StartMatch, so the match starts with its power-ups in place.
        powerUps->InitializePowerManager();

        StartMatch();
        store = root->GarageScript.Get();
        ASSERT_NE(store, nullptr);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        IStageRecords::Install(nullptr);
        VXH::VXHProfile::ForgetLocalPlayer();
        VXH::TransactionManager::Forget();
    }

    // Installs a whole new player, so it also empties the inventory and undoes whatever an earlier
    // case did to the stats.
    static void Player(int gold, int gems, int tutorialStage) {
        VXH::CollectiveProfile player;
        player.ProfileStats.Gold = gold;
        player.ProfileStats.Gems = gems;
        player.ProfileStats.ActiveTutorialStage = tutorialStage;
        VXH::VXHProfile::SetLocalPlayer(player);
    }
    static VXH::ProfileStats& Stats() { return VXH::VXHProfile::LocalPlayer()->ProfileStats; }
    static std::vector<VXH::FinishStageTransaction::BoughtItem>& Bought() {
        return VXH::TransactionManager::Instance().CurrentStageTransaction->BoughtItems;
    }

    // The fixture owns the item through items_. The returned pointer stays valid as more are made,
    // because a growing vector moves the owning pointers and not the items.
    Item* Make(const std::string& id, ItemType type, Rarity quality) {
        // Gem prices are an armour's or a weapon's.
        Item& item = *items_.emplace_back(type == ItemType::Armor ? std::make_unique<ArmorScriptable>()
                                                                  : std::make_unique<Item>());
        item.ID = id;
        item.itemName = id;
        item.itemNameArb = id;
        item.Type = type;
        item.Quality = quality;
        item.Level = 1;
        return &item;
    }
    // Builds a table in which chances[i] belongs to items[i], so the two lists need the same
    // length. The table points to the items without owning them.
    static std::unique_ptr<LootTableScriptable> Table(const std::string& name,
                                                      const std::vector<Item*>& items,
                                                      const std::vector<int>& chances) {
        auto table = std::make_unique<LootTableScriptable>();
        table->lootTableName = name;
        for (Item* item : items) {
            table->itemList.emplace_back(item);
        }
        table->chanceValue = chances;
        return table;
    }

    // The cast is to a reference, so an offer of another type throws instead of giving a null
    // pointer.
    StoreItem& Offer(const engine::Ref<IStoreItem>& offer) const { return dynamic_cast<StoreItem&>(*offer); }
    // Opens the store and waits until every offer is out and buyable.
    void OpenAndReveal() {
        store->CallGarageStore();
        ASSERT_TRUE(RunUntil(
            [this] {
                // A routine that does not exist yet does not count as finished, so both parts of
                // the test are needed. The discounted offer's button is checked too, as the
                // routine's end alone does not show that the offer can be bought.
                return store->showGarageRoutine && !store->showGarageRoutine.Running() &&
                       Offer(store->discountedItem).buyButton->Interactable();
            },
            100));
    }
    const Item* OfferedItem(const engine::Ref<IStoreItem>& offer) const {
        // An offer holds either an item or a power-up; for a power-up get_if finds no item and the
        // function returns null.
        const auto* item = std::get_if<const Item*>(&Offer(offer).Record().offer);
        return item != nullptr ? *item : nullptr;
    }
    int InventoryCount() const {
        int count = 0;
        for (const VXH::InventorySlotData& slot : Stats().Inventory) {
            for (const auto& amount : slot.Amount) {
                count += amount.Amount;
            }
        }
        return count;
    }

    testkit::StandInStageRecords records;
    PowerUpManager* powerUps = nullptr;
    InGameGarageUIScript* store = nullptr;
    std::vector<std::unique_ptr<Item>> items_;
    // Members are destroyed in reverse order, so tables_ and stage_, which point to these tables,
    // go before them, and the items go last.
    std::unique_ptr<LootTableScriptable> resources_, commons_, rares_;
    MultipleLootTablesScriptable tables_;
    PowerupLootTableScriptable powerUpTable_;
    StageScriptable stage_;
};

TEST_F(StoreTest, TheOffersFollowTheirRollsInOrderAndTheResourceStackStaysWithinOneToTen) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        IGameStatics::SeedLootRandom(seed);
        // A second generator with the same seed repeats the store's rolls, which lets the test
        // work out the expected offers itself. It holds only while the store draws in this exact
        // order; an added or moved draw shifts every later one.
        engine::RandomGenerator twin(seed);
        // The resource roll, the power-up draw, then the item's roll before the rarity table's.
        const int resourceRoll = twin.Next(0, 100);
        // The power-up's draw is thrown away, but it has to be taken so that the next two rolls
        // line up with the store's.
        twin.Next(0, 100);
        const int itemRoll = twin.Next(0, 100);
        const int tableRoll = twin.Next(0, 100);

        OpenAndReveal();
        EXPECT_EQ(OfferedItem(store->resourceItem), resources_->RequestItem(resourceRoll));
        // The rolls are used in the opposite order to the one in which they were drawn: the later
        // one picks the rarity table, the earlier one the item inside it.
        EXPECT_EQ(OfferedItem(store->discountedItem),
                  tables_.RequestItemTable(tableRoll)->RequestItem(itemRoll));
        const int amount = Offer(store->resourceItem).Record().amount;
        EXPECT_GE(amount, 1);
        EXPECT_LE(amount, 10);
        // The currency is fixed by the slot: the resource and the heal cost gold, the random
        // power-up and the discounted item cost gems.
        EXPECT_TRUE(Offer(store->resourceItem).Record().gold);
        EXPECT_FALSE(Offer(store->randomPowerUpItem).Record().gold);
        EXPECT_TRUE(Offer(store->healPowerUpItem).Record().gold);
        EXPECT_FALSE(Offer(store->discountedItem).Record().gold);
        // Leaving closes the visit, so the next seed starts with a fresh opening.
        store->garageStoreLeaveButton->Press();
        EXPECT_FALSE(store->buying);
    }
}

TEST_F(StoreTest, PricesTakeTheDiscountClampedShowRedWhenShortAndAreFreeInTheFirstTutorialStage) {
    StoreItem& offer = Offer(store->resourceItem);
    // The discount is applied to one unit and rounded before multiplying: 10 less 25 percent is
    // 7.5, taken as 8, and 3 of them cost 24. Discounting the whole stack would start from 22.5
    // instead.
    EXPECT_EQ(offer.CalcualtePrice(10, 25, false, 1000, 3), 24);

    struct Case {
        const char* name;
        int gold;
        int tutorialStage;
        int discount;
        int price;
        int recordedDiscount;
        const char* text;
        bool red;
    };
    // A resource's gold base is the game data's 50.
    const Case cases[] = {
        {"no discount", 1000, kTutorialDone, 0, 50, 0, "50", false},
        {"a negative discount", 1000, kTutorialDone, -5, 50, 0, "50", false},
        {"more than all of it", 1000, kTutorialDone, 150, 0, 100, "0", false},
        {"short of gold", 10, kTutorialDone, 0, 50, 0, "50", true},
        {"the first tutorial stage", 10, 0, 0, 0, 0, "Free", false},
    };
    // The first item SetUp makes is the common scrap; reordering the tables there would change
    // what this test prices.
    const Item& scrap = *items_.front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player is replaced before Initialize because the offer reads gold and tutorial stage
        // while it is being filled.
        Player(c.gold, kStartGems, c.tutorialStage);
        // One offer object serves all the cases, so it is reset before it takes the next price.
        offer.ResetStoreItem();
        offer.Initialize(scrap, 1, true, c.discount);
        EXPECT_EQ(offer.Record().price, c.price);
        // The recorded discount is the clamped one: -5 becomes 0 and 150 becomes 100. A price of 0
        // reached by discount still shows "0"; the word "Free" belongs to the first tutorial
        // stage, which records no discount and does not turn red at 10 gold.
        EXPECT_EQ(offer.Record().discount, c.recordedDiscount);
        EXPECT_EQ(offer.itemPriceText->text, c.text);
        EXPECT_EQ(offer.itemPriceText->color == engine::colors::Red, c.red);
    }
}

TEST_F(StoreTest, OnePurchaseAVisitThenTheBoughtAnimationShowsItAndClosesTheStore) {
    OpenAndReveal();
    StoreItem& resource = Offer(store->resourceItem);
    const int price = resource.Record().price;
    const int amount = resource.Record().amount;
    resource.buyButton->Press();
    EXPECT_EQ(Stats().Gold, kStartGold - price);
    ASSERT_EQ(Bought().size(), 1u);
    EXPECT_EQ(Bought()[0].ID, OfferedItem(store->resourceItem)->ID);
    EXPECT_EQ(Bought()[0].Amount, amount);
    EXPECT_EQ(Bought()[0].Price, price);
    EXPECT_EQ(InventoryCount(), amount);
    EXPECT_TRUE(store->Bought);
    // The player cannot leave while the bought animation plays; the button works again once the
    // store has closed, as checked further down.
    EXPECT_FALSE(store->garageStoreLeaveButton->Interactable());

    // A second tap anywhere, even on a button left interactable, changes nothing.
    StoreItem& heal = Offer(store->healPowerUpItem);
    const PowerUpBehaviour* healBehaviour = powerUps->BehaviourWithID(InGameGarageUIScript::kHealPowerUpID);
    // The stack is read before the tap, since buying the heal would show up as a change in it.
    const int healStack = healBehaviour->allowedStack;
    heal.buyButton->Press();
    Offer(store->discountedItem).buyButton->Press();
    EXPECT_EQ(Stats().Gold, kStartGold - price);
    EXPECT_EQ(Stats().Gems, kStartGems);
    EXPECT_EQ(Bought().size(), 1u);
    EXPECT_EQ(InventoryCount(), amount);
    EXPECT_EQ(healBehaviour->allowedStack, healStack);

    // Nothing is pressed from here on: the animation itself has to show the purchase line and
    // close the store.
    ASSERT_TRUE(RunUntil([this] { return !store->buying; }, 100));
    EXPECT_EQ(root->ExtraOverlayedText->text, "You Purchased: " + resource.itemAmountText->texts[0]);
    EXPECT_FALSE(root->ShowingAScreen);
    EXPECT_FALSE(store->garageStoreCanvas->Owner().ActiveSelf());
    EXPECT_TRUE(store->garageStoreLeaveButton->Interactable());
    const auto events = records.EventsNamed("BuyIngameStore");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<std::string>(events[0].parameters.at(0).second), "Resource");
}

TEST_F(StoreTest, AFirstTutorialStagePurchaseIsFreeAndRecordedAtZero) {
    Player(0, 0, 0);
    // The tutorial stage is held in two places and both are set to 0. Prices follow the player's
    // stats, while the logging of the purchase follows the installed records.
    records.tutorialStage = 0;
    OpenAndReveal();
    StoreItem& item = Offer(store->discountedItem);
    EXPECT_EQ(item.itemPriceText->text, "Free");
    item.buyButton->Press();
    ASSERT_EQ(Bought().size(), 1u);
    EXPECT_EQ(Bought()[0].Price, 0);
    // A free purchase still enters the run's list and keeps the currency of its slot, and with 0
    // gems the balance must not go negative.
    EXPECT_EQ(Bought()[0].CurrencyType, VXH::FinishStageTransaction::BoughtItem::Currency::Gems);
    EXPECT_EQ(Stats().Gems, 0);
    EXPECT_TRUE(records.EventsNamed("BuyIngameStore").empty());
}

TEST_F(StoreTest, LeavingWithoutBuyingSendsOneNoneOnlyAfterTheTutorial) {
    for (const bool tutorialDone : {true, false}) {
        SCOPED_TRACE(tutorialDone ? "after the tutorial" : "during the tutorial");
        // The events gathered in the first pass would otherwise be counted in the second, where
        // none are expected.
        records.events.clear();
        records.tutorialStage = tutorialDone ? testkit::StandInStageRecords::kTutorialStagesCount : 0;
        OpenAndReveal();
        store->garageStoreLeaveButton->Press();
        EXPECT_FALSE(store->buying);
        const auto events = records.EventsNamed("BuyIngameStore");
        ASSERT_EQ(events.size(), tutorialDone ? 1u : 0u);
        if (tutorialDone) {
            EXPECT_EQ(std::get<std::string>(events[0].parameters.at(0).second), "None");
        }
    }
}

TEST_F(StoreTest, WithEveryPowerUpRetiredTheHealIsStillOfferedAndASecondOpeningLeavesTheFirstRunning) {
    for (const auto& behaviour : powerUps->powerupList) {
        // A chosen power-up is out of the random draw. The heal is marked as well, which shows
        // that its own slot does not depend on that draw.
        behaviour->chosen = true;
    }
    engine::LogCapture log;
    store->CallGarageStore();
    // Long enough for the first opening to be under way but not finished, so that the second call
    // meets a running routine.
    RunFor(0.1);
    store->CallGarageStore();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "garage initial animation coroutine was called but its still running"));
    ASSERT_TRUE(
        RunUntil([this] { return store->showGarageRoutine && !store->showGarageRoutine.Running(); }, 100));
    StoreItem& heal = Offer(store->healPowerUpItem);
    EXPECT_TRUE(heal.Owner().ActiveSelf());
    // The pointer is null if the slot holds an item instead of a power-up, which the ASSERT
    // catches before it is dereferenced.
    const auto* offered = std::get_if<PowerUpBehaviour*>(&heal.Record().offer);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ((*offered)->PowerupData->powerUpID, InGameGarageUIScript::kHealPowerUpID);
    // Nothing is left to draw for the random power-up.
    EXPECT_FALSE(Offer(store->randomPowerUpItem).Owner().ActiveSelf());
}

// A pack of one offer controller whose bought animation calls only `events`.
std::vector<engine::ContentError> LoadOfferAnimator(const std::filesystem::path& root,
                                                    const std::vector<std::string>& events) {
    std::filesystem::create_directories(root / "assets/Store");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before Load reads them.
    std::ofstream(root / "settings.json")
        << R"({"fixedStep": 0.02, "targetFrameRate": 30, "layers": {"Default": 0}, "scenes": []})";
    std::string calls;
    for (const std::string& event : events) {
        calls +=
            std::string(calls.empty() ? "" : ", ") + R"({"time": 0.5, "functionName": ")" + event + R"("})";
    }
    std::ofstream(root / "assets/Store/Bought.json")
        << R"({"type": "AnimationClip", "fields": {"length": 1, "events": [)" << calls << "]}}";
    std::ofstream(root / "assets/Store/OfferAnimator.json")
        << R"({"type": "StoreItemAnimatorController", "fields": {"states": [{"name": "Idle"}, )"
        << R"({"name": "Bought", "clip": "Store/Bought"}]}})";
    engine::TypeRegistry registry;
    RegisterProfileContent(registry);
    std::vector<engine::ContentError> errors;
    // A pack with an error gives no content at all, only the filled error list that is returned to
    // the test.
    EXPECT_EQ(engine::Content::Load(root, registry, errors), nullptr);
    return errors;
}

// Each pack calls one of the two required functions and lacks the other, so exactly one error is
// expected, naming the missing one. It points at states[1] because Idle, which has no clip, comes
// first.
TEST(StoreOfferContentTest, ABoughtAnimationThatNeverShowsThePurchaseOrClosesTheStoreFailsTheLoad) {
    struct Case {
        const char* name;
        std::vector<std::string> events;
        const char* missing;
    };
    const Case cases[] = {
        {"no purchase line", {"LeaveGarageStore"}, "ShowPurchaseText"},
        {"no closing", {"ShowPurchaseText"}, "LeaveGarageStore"},
    };
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "brackwyn-store-offer-pack";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote, and also what an earlier run left behind if a
        // failed ASSERT ended it before the final cleanup.
        std::filesystem::remove_all(root);
        const std::vector<engine::ContentError> errors = LoadOfferAnimator(root, c.events);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ToString(),
                  std::string("assets/Store/OfferAnimator.json: states[1].clip: the bought "
                              "animation never calls ") +
                      c.missing);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
