/*
 * Supplies the sample assets, records and components that the content tests load, and the fixtures
 * that load them. Each described type lists its fields in a static Describe, which the registry
 * uses to read JSON into objects and to copy live components. RegisterTestContent has to run on a
 * registry before Content::Load uses it; TestPack does both in that order. The probes write to one
 * journal shared by the whole process, which tests clear before they compare it.
 */
#pragma once
// The content types the engine's test pack (content/tests) names, and the fixture that loads it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"

namespace engine::testing {

// The numbers leave a gap from 2 to 4, so a value such as 3 has no name. Tests count on 3 being
// refused on loading and printing as empty.
enum class Element { Fire = 0, Ice = 1, Shock = 5 };
constexpr auto NamesOf(Element) {
    return EnumNames<Element>({{Element::Fire, "Fire"}, {Element::Ice, "Ice"}, {Element::Shock, "Shock"}});
}

// A plain record, neither asset nor component, read in place as an entry of a weapon's list.
struct DamageStack {
    static void Describe(TypeBuilder<DamageStack>& type) {
        // NonZero refuses a written 0; an entry that leaves the amount out keeps the default 1 and
        // passes.
        type.Field("amount", &DamageStack::amount, NonZero)
            .Field("multiplier", &DamageStack::multiplier)
            .Field("element", &DamageStack::element);
    }

    int amount = 1;
    float multiplier = 1.0f;
    Element element = Element::Fire;
};

// Covers the kinds of field an asset can have: text, numbers, an enum, a list of records, a
// reference to another asset and a prefab.
class WeaponAsset : public Asset {
public:
    static void Describe(TypeBuilder<WeaponAsset>& type) {
        type.Field("ID", &WeaponAsset::ID)
            .Field("bulletCount", &WeaponAsset::bulletCount, NonZero)
            .Field("damage", &WeaponAsset::damage)
            .Field("element", &WeaponAsset::element)
            .Field("stacks", &WeaponAsset::stacks)
            .Field("upgrade", &WeaponAsset::upgrade)
            .Field("bulletPrefab", &WeaponAsset::bulletPrefab)
            .AfterLoad(&WeaponAsset::OnAfterLoad);
    }

    std::string ID;
    int bulletCount = 1;
    float damage = 0.0f;
    Element element = Element::Fire;
    std::vector<DamageStack> stacks;
    AssetRef<WeaponAsset> upgrade;
    Prefab bulletPrefab;

    // Set by the after-load hook, which runs once every asset has its fields.
    int afterLoads = 0;
    float upgradeDamage = 0.0f;
    virtual void OnAfterLoad() {
        ++afterLoads;
        // Reads a field of another asset, so it gives the right value only once that asset has
        // been read too. With an upgrade whose damage is 30 it stores 30; without an upgrade it
        // stores 0.
        upgradeDamage = upgrade ? upgrade->damage : 0.0f;
    }
};

// Base brings in the weapon's fields, so LaserAsset lists only what it adds. The base must be
// registered first.
class LaserAsset : public WeaponAsset {
public:
    static void Describe(TypeBuilder<LaserAsset>& type) {
        type.Base<WeaponAsset>().Field("length", &LaserAsset::length);
    }

    float length = 10.0f;
};

class StageAsset : public Asset {
public:
    static void Describe(TypeBuilder<StageAsset>& type) {
        // For a list, NonZero means not empty. A null entry counts as an entry, so [null] passes.
        // The waves are an array of fixed size and content must give exactly three numbers.
        type.Field("reward", &StageAsset::reward)
            .Field("weapons", &StageAsset::weapons, NonZero)
            .Field("waves", &StageAsset::waves)
            .Field("colour", &StageAsset::colour);
    }

    AssetRef<WeaponAsset> reward;
    std::vector<AssetRef<WeaponAsset>> weapons;
    std::array<int, 3> waves{};
    Color colour = colors::White;
};

// Lines a screen picks from, so content must give at least one.
class LineList : public Asset {
public:
    static void Describe(TypeBuilder<LineList>& type) { type.Field("lines", &LineList::lines, Required); }

    std::vector<std::string> lines;
};

// Has no demands on its content, so a file with just the type is a valid asset.
class TextTable : public Asset {
public:
    static void Describe(TypeBuilder<TextTable>& type) { type.Field("keys", &TextTable::keys); }

    std::vector<std::string> keys;
};

// The order of after-load hooks and wake steps, with what each wake step saw.
inline std::vector<std::string>& Journal() {
    // Created at the first call and kept until the process ends, so entries outlive a test unless
    // it clears them. The reference lets callers do that.
    static std::vector<std::string> journal;
    return journal;
}

class Health : public Component {
public:
    static void Describe(TypeBuilder<Health>& type) {
        type.Field("maxHealth", &Health::maxHealth, NonZero).Field("bar", &Health::bar);
    }

    float maxHealth = 100.0f;
    Ref<SceneObject> bar;
};

// Holds three kinds of reference: to an object of its own tree, to an asset, and to a prefab,
// which may name a template or a scene object.
class Turret : public Component {
public:
    static void Describe(TypeBuilder<Turret>& type) {
        type.Field("muzzle", &Turret::muzzle)
            .Field("weapon", &Turret::weapon)
            .Field("bullet", &Turret::bullet);
    }

    Ref<SceneObject> muzzle;
    AssetRef<WeaponAsset> weapon;
    Prefab bullet;
};

class Vehicle : public Component {
public:
    static void Describe(TypeBuilder<Vehicle>& type) {
        type.Field("speed", &Vehicle::speed)
            .Field("turret", &Vehicle::turret)
            .Field("wheels", &Vehicle::wheels);
    }

    float speed = 5.0f;
    Ref<Turret> turret;
    std::vector<Ref<SceneObject>> wheels;
};

// Inherits the described fields of Vehicle, so a tank in content can set speed, turret and wheels
// beside its own two.
class Tank : public Vehicle {
public:
    static void Describe(TypeBuilder<Tank>& type) {
        type.Base<Vehicle>().Field("armour", &Tank::armour).Field("health", &Tank::health);
    }

    int armour = 0;
    Ref<Health> health;
};

// Added to objects while the game runs, to show that copies of live objects carry it.
class Booster : public Component {
public:
    static void Describe(TypeBuilder<Booster>& type) {
        type.Field("boost", &Booster::boost)
            .Field("target", &Booster::target)
            .Field("outside", &Booster::outside);
    }

    float boost = 1.0f;
    // In the tests this one points into the copied tree and the next one out of it.
    Ref<Health> target;
    Ref<SceneObject> outside;
};

// Notes its after-load hook and its wake step, and whether its reference was set by then.
class Probe : public Component {
public:
    static void Describe(TypeBuilder<Probe>& type) {
        type.Field("label", &Probe::label).Field("other", &Probe::other).AfterLoad(&Probe::AfterLoad);
    }

    std::string label;
    Ref<SceneObject> other;
    void AfterLoad() { Journal().push_back("load " + label); }
    void WakeStep() override {
        // Label "gun" with a reference to Body gives "wake gun sees Body"; without a reference the
        // entry ends after the label.
        Journal().push_back("wake " + label + (other ? " sees " + other->Name() : ""));
    }
};

// Must stay out of RegisterTestContent: a test needs a component type that the registry does not
// know.
class Unregistered : public Component {};

// Bases come before the types derived from them, as Add throws for a base it does not know.
// Calling this twice on one registry throws as well, since each type may be added once.
inline void RegisterTestContent(TypeRegistry& registry) {
    registry.Add<Element>();
    registry.Add<DamageStack>();
    registry.Add<WeaponAsset>();
    registry.Add<LaserAsset>();
    registry.Add<StageAsset>();
    registry.Add<TextTable>();
    registry.Add<LineList>();
    registry.Add<Health>();
    registry.Add<Turret>();
    registry.Add<Vehicle>();
    registry.Add<Tank>();
    registry.Add<Booster>();
    registry.Add<Probe>();
}

// The macro has to be defined by the build as the source folder. The test pack lies inside the
// game pack's folder.
inline std::filesystem::path TestPackRoot() {
    return std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content" / "tests";
}
inline std::filesystem::path GamePackRoot() {
    return std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content";
}

// A pack in a folder of its own under the system's temporary folder, removed with it.
class TemporaryPack {
public:
    // The process id keeps test processes running side by side apart, and the counter keeps packs
    // within one process apart: the second pack of process 4321 ends in 4321-1. Clearing the
    // folder first removes what an earlier process with the same id may have left.
    TemporaryPack()
        : root_(std::filesystem::temp_directory_path() /
                ("brackwyn-content-" + std::to_string(::getpid()) + "-" + std::to_string(count_++))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the process.
    ~TemporaryPack() {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    // A copy would share the folder and delete it while the other still used it.
    TemporaryPack(const TemporaryPack&) = delete;
    TemporaryPack& operator=(const TemporaryPack&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Creates missing folders and replaces a file that exists, which tests use to change a pack
    // between loads. Binary mode writes the bytes as given, so broken text and exact cuts arrive
    // unchanged.
    void Write(const std::string& file, std::string_view text) const {
        const std::filesystem::path path = root_ / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    static inline int count_ = 0;
    std::filesystem::path root_;
};

// An engine with the test pack loaded.
class TestPack : public ::testing::Test {
protected:
    // Content stays null if the load fails, so a test has to assert it, with Errors() as the
    // message. The journal is cleared last, so that nothing from loading or from an earlier test
    // remains.
    TestPack() {
        RegisterTestContent(registry);
        content = Content::Load(TestPackRoot(), registry, errors);
        Journal().clear();
    }

    std::string Errors() const {
        std::string text;
        for (const ContentError& error : errors) {
            text += error.ToString() + "\n";
        }
        return text;
    }

    // Members are destroyed in reverse order: the engine goes first, then the content, and the
    // registry last. Keep that order, so that objects of the engine do not outlive the content
    // they refer to.
    TypeRegistry registry;
    std::vector<ContentError> errors;
    std::unique_ptr<Content> content;
    Engine engine;
};

}  // namespace engine::testing
