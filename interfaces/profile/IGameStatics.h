#pragma once
// What lower code reaches of the game statics (profile/GameStatics.h), which derive from this and
// keep themselves across scene loads; lower code reads IGameStatics::Instance().

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "interfaces/menus/Language.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "interfaces/profile/Item.h"

// How the user steers: two steering buttons, or a joystick the car turns toward.
enum class Controls { Dpad = 0, Analog = 1 };
constexpr auto NamesOf(Controls) {
    return engine::EnumNames<Controls>({{Controls::Dpad, "Dpad"}, {Controls::Analog, "Analog"}});
}

class Drops;

class IGameStatics : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IGameStatics>& type);

    // Pure, so that content can name the type but not make one.
    ~IGameStatics() override = 0;

    // The live game statics, else the first active ones among the loaded scenes; null when none.
    static IGameStatics* Instance() {
        if (!instance_) {
            instance_ = engine::FindFirstActive<IGameStatics>();
        }
        return instance_.Get();
    }

    // How every car's, laser's and pooled sound object's 3D source fades with distance.
    engine::RolloffMode AudioRollOfMode = engine::RolloffMode::Logarithmic;
    float AudioRollOfMinDistance = 1.0f;    // metres of full volume
    float AudioRollOfMaxDistance = 500.0f;  // metres where the fade ends
    bool Recording = false;  // a build for recording footage: the in-run interface hides its controls
    // Whether the analytics events that carry parameters are sent; the parameterless ones always are.
    bool AllowEventLogging = true;

    // The user's control scheme, kept on the device under "Controls"; Dpad (stored) until chosen. A
    // stored value other than Dpad's steers as the joystick does.
    static Controls CurrentControls();
    static void SetCurrentControls(Controls controls);
    // The language of every text, kept on the device under "Language"; until the player picks one,
    // the device's own language, stored at once. Read from the device once per process; a stored
    // value outside the languages is kept as it is.
    static Language CurrentLanguage();
    static void SetCurrentLanguage(Language language);
    // The application's version, as the build declares it.
    static std::string_view CurrentVersion();

    // The versus mode's factors on every weapon's damage and on a player car's maximum health.
    static inline float PVPDamageModifier = 0.4f;
    static inline float PVPHealthModifier = 2.0f;

    // Every wave-mode stage, in stage order; the profile keeps its stage records in the same order.
    std::vector<engine::AssetRef<StageScriptable>> StageScriptables;

    // The item catalogue; null before the splash scene has made the statics.
    virtual const Drops* DropsCatalogue() const { return nullptr; }
    // The item catalogue's entry of that id; null when it has none, or there is no catalogue.
    virtual const Item* GetItem(std::string_view /*id*/) const { return nullptr; }

    // What the local profile has equipped, by id.
    struct EquippedIDs {
        std::string car;
        std::string weapon;
        std::string armor;
    };
    // An owned item as the inventory keeps it: the item and the level the player selected for it.
    struct InventoryItem {
        Item* item = nullptr;
        int SelectedLevel = 1;
    };
    // The match spawns the user's car from these; a profile that is not loaded has nothing equipped,
    // owned or catalogued.
    virtual EquippedIDs Equipped() const { return {}; }
    virtual InventoryItem FindItem(std::string_view /*id*/) const { return {}; }
    virtual CarStatsScriptable* FindCarInOriginal(std::string_view /*id*/) const { return nullptr; }
    // Adds to the local profile's gold and gems as they are, sending no transaction; nothing without
    // a local profile.
    virtual void AddToLocalWallet(int /*gold*/, int /*gems*/) {}

    // The run's loot as it drops while the match runs: each credits the local profile at once and
    // records the same in the run's record, which the server applies to the stored profile. A drop's
    // item id is recorded once whatever the amount; the server credits a resource its stage's
    // modifier times, as the drop did here.
    virtual void CreditDroppedItem(const Item& /*item*/, int /*amount*/) {}
    virtual void CreditDroppedGold(int /*gold*/) {}
    // A heart is recorded as it drops, whether the match runs or not.
    virtual void RecordDroppedHeart() {}
    // Advances the local profile's first active mission of that id by the whole part of `amount`.
    virtual void AddMissionTracker(std::string_view /*missionID*/, float /*amount*/) {}
    // The local profile's gold and gems; none without a local profile.
    virtual int LocalGold() const { return 0; }
    virtual int LocalGems() const { return 0; }
    // The gold one dropped stack is worth, from the game data; none without it.
    virtual int GoldStackAmount() const { return 0; }

    // The generators of every gameplay roll and of every loot, store and power-up roll, each kept for
    // the process: made on first use with a seed drawn from the engine's shared source.
    static engine::RandomGenerator& GameplayRandom() { return Generator(gameplayRandom_); }
    static engine::RandomGenerator& LootRandom() { return Generator(lootRandom_); }
    // Starts the rolls afresh from `seed`, so that a run can be replayed.
    static void SeedGameplayRandom(std::uint32_t seed) { gameplayRandom_.emplace(seed); }
    static void SeedLootRandom(std::uint32_t seed) { lootRandom_.emplace(seed); }

protected:
    IGameStatics() = default;

    // The next read asks the device again, as a new process's first does.
    static void ForgetCurrentLanguage() { currentLanguage_ = -1; }

private:
    static constexpr int kMaxSeed = 2147483647;  // seeds are drawn below it

    static engine::RandomGenerator& Generator(std::optional<engine::RandomGenerator>& generator) {
        if (!generator) {
            generator.emplace(static_cast<std::uint32_t>(engine::Random::Range(0, kMaxSeed)));
        }
        return *generator;
    }

    static inline engine::Ref<IGameStatics> instance_;
    static inline int currentLanguage_ = -1;  // not yet read
    static inline std::optional<engine::RandomGenerator> gameplayRandom_;
    static inline std::optional<engine::RandomGenerator> lootRandom_;
};

inline IGameStatics::~IGameStatics() = default;
