/*
 * Checks a client's account of a finished stage run against the game data and applies it to the
 * profile. FinishStage settles that the stage is open and the final wave plausible, has Budget
 * work out the most that the reached waves and reported kills can give, and holds the stated gold,
 * experience, hearts and drops to that. It then credits the earnings, settles in-run purchases,
 * extra lives and revives, and last records the result and unlocks the next stage. A broken rule
 * throws Refused, possibly after the profile has been partly changed, so the caller must not keep
 * the profile then.
 */
#include "backend/functions/FinishStageRule.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "backend/functions/ProfileRecord.h"
#include "common/rules/StatFormulas.h"

namespace backend::functions {
namespace {

namespace formulas = Brackwyn::Common::Rules;

constexpr std::int64_t kTutorialStages = 3;
constexpr std::int64_t kExtraLivesCap = 999;
constexpr std::string_view kPowerUpPrefix = "Powerup_";

// Kill categories by their wire numbers; an extra spawn's death pays nothing.
enum Category { Normal = 0, MiniBoss = 1, Boss = 2, ExtraSpawn = 3 };
enum Currency { Gold = 0, Gems = 1, InAppPurchase = 2, RewardedAd = 3 };
enum ReviveType { ReviveWithGems = 0, ReviveWithAd = 1, ReviveWithExtraLife = 2 };

// What the waves reached and the kills recorded can give.
struct RunBudget {
    // Extra spawns have no slot, so their category number must not reach this array.
    std::array<std::int64_t, 3> kills{};  // by category
    std::int64_t gold = 0;
    std::int64_t experience = 0;
    std::int64_t hearts = 0;
    std::int64_t drops = 0;
};

// Waves 0 to `reached` were played; each kill entry must fit the enemies of its kind of wave there.
RunBudget Budget(const nlohmann::json& body, const StageEntry& stage, std::size_t reached,
                 const GlobalVariables& globals) {
    RunBudget budget;
    // Enemies left to kill, by id and kind of wave: the same enemy in a normal and a boss wave has
    // two separate counts.
    std::map<std::pair<std::string, int>, std::int64_t> available;
    std::array<std::int64_t, 3> forcedDrops{};  // the most a mini-boss or boss kill forces
    // `reached` is an index into Waves and must be below its size; FinishStage clamps it.
    for (std::size_t wave = 0; wave <= reached; ++wave) {
        const StageWave& entry = stage.Waves[wave];
        for (const WaveEnemy& enemy : entry.Enemies) {
            available[{enemy.ID, entry.Kind}] += enemy.Count;
        }
        budget.hearts += entry.NumberOfHearts;
        budget.drops += entry.NumberOfDrops;
        // Waves of another kind still add hearts, drops and enemies, but have no slot in the
        // array.
        if (entry.Kind >= 0 && entry.Kind < 3) {
            forcedDrops[static_cast<std::size_t>(entry.Kind)] = std::max<std::int64_t>(
                forcedDrops[static_cast<std::size_t>(entry.Kind)], entry.NumberOfDrops);
        }
    }
    for (const nlohmann::json& kill : Array(body, "Enemies")) {
        const std::string id = Text(kill, "ID");
        const std::int64_t category = Integer(kill, "Type");
        const std::int64_t count = Integer(kill, "Count");
        if (category < Normal || category > ExtraSpawn || count < 0) {
            throw Refused{"the kills of " + id + " are not a category and a count"};
        }
        if (category == ExtraSpawn) {
            continue;
        }
        // An unknown pair starts at 0, so a positive count is refused. Through the reference,
        // repeated entries draw on one allowance: with 25 available, 20 leaves 5 and a further 10
        // is refused.
        std::int64_t& left = available[{id, static_cast<int>(category)}];
        if (count > left) {
            throw Refused{"the waves reached hold fewer " + id + " of category " + std::to_string(category)};
        }
        left -= count;
        budget.kills[static_cast<std::size_t>(category)] += count;
    }
    const std::array<std::int64_t, 3> stacks = {stage.NormalEnemyGoldStackNum,
                                                stage.MiniBossEnemyGoldStackNum, stage.BossEnemyGoldStackNum};
    const std::array<std::int64_t, 3> experience = {stage.NormalEnemyXP, stage.MinibossEnemyXP,
                                                    stage.BossEnemyXP};
    for (std::size_t category = 0; category < 3; ++category) {
        // For example, 20 kills at 2 stacks of 5 gold allow 200 gold.
        budget.gold += budget.kills[category] * stacks[category] * globals.GoldStackAmount;
        budget.experience += budget.kills[category] * experience[category];
    }
    // On top of the waves' own drops, 2 mini-boss kills at 1 each and a boss kill at 3 add 5;
    // normal kills add none.
    budget.drops += budget.kills[MiniBoss] * forcedDrops[MiniBoss] + budget.kills[Boss] * forcedDrops[Boss];
    return budget;
}

void Within(std::int64_t stated, std::int64_t most, const char* what) {
    // Stating less than the limit is accepted, and so is the limit itself.
    if (stated < 0 || stated > most) {
        throw Refused{std::string(what) + " " + std::to_string(stated) + " is more than the run can give (" +
                      std::to_string(most) + ")"};
    }
}

bool Lists(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const ItemEntry& ItemOf(const RuleContext& context, const std::string& id) {
    const ItemEntry* item = context.data.Item(id);
    if (item == nullptr) {
        throw Refused{id + " is not an item of the game"};
    }
    return *item;
}

// Experience and the gems of every level it reaches: the level times the gem base.
void CreditExperience(nlohmann::json& profile, std::int64_t experience, const GlobalVariables& globals) {
    // Taken before the credit, since the gems depend on the levels crossed. From level 2 to 4 with
    // a gem base of 10 the loop pays 30 + 40 = 70; without a new level it does not run.
    const int before =
        formulas::LevelOfXP(static_cast<int>(profile.value("XP", std::int64_t{0})), globals.XPBase);
    Credit(profile, "XP", experience);
    const int after =
        formulas::LevelOfXP(static_cast<int>(profile.value("XP", std::int64_t{0})), globals.XPBase);
    for (int level = before + 1; level <= after; ++level) {
        Credit(profile, "Gems", static_cast<std::int64_t>(level) * globals.GemBase);
    }
}

void PayIn(nlohmann::json& profile, std::int64_t currency, std::int64_t price) {
    switch (currency) {
        case Gold:
            Charge(profile, "Gold", price);
            return;
        case Gems:
            Charge(profile, "Gems", price);
            return;
        case RewardedAd:
            if (price != 0) {
                throw Refused{"an advertisement's reward has no price"};
            }
            return;
        default:
            throw Refused{"the in-run store takes no currency " + std::to_string(currency)};
    }
}

void BuyInRun(const nlohmann::json& body, nlohmann::json& profile, const StageEntry& stage,
              const RuleContext& context) {
    for (const nlohmann::json& bought : Array(body, "BoughtItems")) {
        const std::string id = Text(bought, "ID");
        const std::int64_t amount = Integer(bought, "Amount");
        const std::int64_t discount = Integer(bought, "Discount");
        if (amount < 1 || discount < 0 || discount > 100) {
            throw Refused{"the purchase of " + id + " has no amount or discount"};
        }
        PayIn(profile, Integer(bought, "CurrencyType"), Integer(bought, "Price"));
        if (id.starts_with(kPowerUpPrefix)) {
            continue;  // a power-up lasts the run
        }
        if (!Lists(stage.InGameGarageStoreLootTableItemIDs, id)) {
            throw Refused{"the store of " + stage.ID + " does not offer " + id};
        }
        Grant(profile, ItemOf(context, id), amount);
    }
}

std::int64_t ExtraLives(const nlohmann::json& profile) {
    return profile.value("ExtraLives", std::int64_t{0});
}

// A run offers one revive (for gems or a video) and one extra life; a revive for gems costs what
// the wave it came on asks, against the best wave the stage had before this run. The tutorial's run
// revives at every death, for free while the player's tutorial has not moved past its match.
void LivesAndRevives(const nlohmann::json& body, nlohmann::json& profile, std::int64_t latestWave,
                     std::int64_t highestWave, bool tutorialRun) {
    const nlohmann::json& gains = Array(body, "ExtraLives");
    if (gains.size() > 1) {
        throw Refused{"a run offers one extra life"};
    }
    // Gains are applied before revives, so that a life gained in this run can pay for a revive in
    // it: from 0 lives, a gain makes 1 and the revive takes it back to 0.
    for (const nlohmann::json& gain : gains) {
        PayIn(profile, Integer(gain, "ExtraLifeType") == ReviveWithGems ? Gems : RewardedAd,
              Integer(gain, "Price"));
        profile["ExtraLives"] = std::min(ExtraLives(profile) + 1, kExtraLivesCap);
    }
    const auto tutorialStage = static_cast<int>(profile.value("ActiveTutorialStage", std::int64_t{0}));
    bool offered = false;
    for (const nlohmann::json& revive : Array(body, "Revives")) {
        const std::int64_t type = Integer(revive, "ReviveType");
        const std::int64_t price = Integer(revive, "Price");
        if (type == ReviveWithExtraLife) {
            if (ExtraLives(profile) < 1 || price != 0) {
                throw Refused{"a revive took an extra life the player does not have"};
            }
            profile["ExtraLives"] = ExtraLives(profile) - 1;
            // Skips the one-revive rule: revives by extra life are limited by the lives held.
            continue;
        }
        if (type != ReviveWithGems && type != ReviveWithAd) {
            throw Refused{"the revive type " + std::to_string(type) + " is not known"};
        }
        const bool freeTutorialRevive =
            tutorialRun && tutorialStage <= 0 && type == ReviveWithGems && price == 0;
        // exchange marks the offer as used and tells whether it was before. A free tutorial revive
        // marks it too, so further free ones pass this test, but a paid or video revive after one
        // is refused.
        if (std::exchange(offered, true) && !freeTutorialRevive) {
            throw Refused{"a run offers one revive"};
        }
        if (type == ReviveWithGems) {
            // The revive came on some wave up to the last one reached.
            const int best = static_cast<int>(highestWave);
            if (price != formulas::ReviveGemPrice(tutorialStage, 0, best) &&
                price != formulas::ReviveGemPrice(tutorialStage, static_cast<int>(latestWave), best)) {
                throw Refused{"a revive by wave " + std::to_string(latestWave) + " does not cost " +
                              std::to_string(price) + " gems"};
            }
        }
        PayIn(profile, type == ReviveWithGems ? Gems : RewardedAd, price);
    }
}

void Unlock(nlohmann::json& profile, const std::string& id, const RuleContext& context) {
    nlohmann::json& stages = List(profile, "Stages");
    // A stage already listed is left alone, so winning again on the stage before it does not reset
    // its results or change the selected stage.
    if (id.empty() || context.data.Stage(id) == nullptr || FindById(stages, id) != nullptr) {
        return;
    }
    stages.push_back(
        {{"ID", id}, {"HighestWave", 0}, {"Attempts", 0}, {"Wins", 0}, {"Losses", 0}, {"Won", false}});
    profile["SelectedStageID"] = id;  // the next run is on the stage just won
}

}  // namespace

void FinishStage(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context) {
    const std::string id = Text(body, "StageID");
    const StageEntry* stage = context.data.Stage(id);
    // With at least one wave, lastWave below is 0 or more and can serve as an index.
    if (stage == nullptr || stage->Waves.empty()) {
        throw Refused{"the stage " + id + " is not in the game"};
    }
    const bool inTutorial = profile.value("ActiveTutorialStage", std::int64_t{0}) < kTutorialStages;
    // The tutorial match plays its own stage and records no result of it.
    const bool tutorialRun = inTutorial && id == context.data.TutorialStageID();
    // The tutorial's stage may be played without an entry in the profile.
    if (FindById(List(profile, "Stages"), id) == nullptr && !tutorialRun) {
        throw Refused{"the stage " + id + " is locked"};
    }
    const std::int64_t latestWave = Integer(body, "LatestWave");
    const bool won = Flag(body, "Won");
    const auto lastWave = static_cast<std::int64_t>(stage->Waves.size()) - 1;
    // For 10 waves lastWave is 9, and a win must state at least that. A larger number is accepted
    // and clamped: 12 counts as wave 9 for the budget and as 10 for the record.
    if (latestWave < 0 || (won && latestWave < lastWave)) {
        throw Refused{"the wave " + std::to_string(latestWave) + " is no end of a run on " + id};
    }
    const GlobalVariables& globals = context.data.Globals();
    const RunBudget budget =
        Budget(body, *stage, static_cast<std::size_t>(std::min(latestWave, lastWave)), globals);
    std::int64_t experienceCap = budget.experience;
    if (tutorialRun && profile.value("XP", std::int64_t{0}) == 0) {
        // The first run reaches level 2 whatever it earned.
        experienceCap = std::max<std::int64_t>(experienceCap, formulas::LevelStartXP(2, globals.XPBase));
    }
    const std::int64_t gold = Integer(body, "Gold");
    const std::int64_t experience = Integer(body, "Experience");
    const nlohmann::json& items = Array(body, "ItemIDs");
    // The stated totals are all tested before the first credit.
    Within(gold, budget.gold, "the gold");
    Within(experience, experienceCap, "the experience");
    Within(Integer(body, "Hearts"), budget.hearts, "the hearts");
    Within(static_cast<std::int64_t>(items.size()), budget.drops, "the item drops");

    Credit(profile, "Gold", gold);
    CreditExperience(profile, experience, globals);
    for (const nlohmann::json& entry : items) {
        // get would throw on an entry that is not a string, so such an entry is treated as an
        // empty id.
        const std::string itemId = entry.is_string() ? entry.get<std::string>() : std::string();
        if (!Lists(stage->DropsLootTableItemIDs, itemId)) {
            throw Refused{"the drops of " + id + " do not hold " + itemId};
        }
        const ItemEntry& item = ItemOf(context, itemId);
        // One drop of a resource grants the stage's modifier, so with 5 it counts once against the
        // drop limit and yields 5.
        Grant(profile, item, item.Is(ItemType::Resource) ? stage->ResourceModifier : 1);
    }
    BuyInRun(body, profile, *stage, context);
    const nlohmann::json* best = FindById(List(profile, "Stages"), id);
    // Runs before HighestWave is updated below, as a revive's price rests on the best wave before
    // this run. In the tutorial the stage may have no entry, which counts as 0.
    LivesAndRevives(body, profile, latestWave,
                    best != nullptr ? best->value("HighestWave", std::int64_t{0}) : 0, tutorialRun);
    if (tutorialRun) {
        // The earnings stay credited, but there may be no entry to record a result in, and the
        // code below relies on one.
        return;
    }
    // The locked-stage check above required this entry, so the lookup is dereferenced directly.
    nlohmann::json& result = *FindById(List(profile, "Stages"), id);
    result["Attempts"] = result.value("Attempts", std::int64_t{0}) + 1;
    result["HighestWave"] =
        std::max(result.value("HighestWave", std::int64_t{0}), std::min(latestWave, lastWave + 1));
    // During the tutorial another stage's run counts as an attempt and can raise HighestWave, but
    // adds no win or loss.
    if (!inTutorial) {
        const char* tally = won ? "Wins" : "Losses";
        result[tally] = result.value(tally, std::int64_t{0}) + 1;
        result["Won"] = result.value("Won", false) || won;
    }
    if (won) {
        // Comes last because adding a stage to the list may move its entries and leave `result`
        // dangling.
        Unlock(profile, stage->StageIDToUnlock, context);
    }
}

}  // namespace backend::functions
