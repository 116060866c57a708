/*
 * Tests how the registry turns JSON into typed fields, which mistakes in registering it refuses,
 * and how named operations are found and called. The fixture loads a pack with nothing but empty
 * settings, because reading a value needs loaded content for its context; Read then fills a Sample
 * straight from JSON text and returns the errors. Reading collects its errors, while misuse by
 * code throws.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/tests/content/TestTypes.h"

namespace engine::testing {
namespace {

// A vector<bool> hands out proxies instead of bool references, so its entries cannot be read like
// those of other lists. The array adds a list of fixed length whose entries are lists themselves.
struct Inner {
    static void Describe(TypeBuilder<Inner>& type) {
        type.Field("flags", &Inner::flags).Field("points", &Inner::points);
    }

    std::vector<bool> flags;
    std::array<Vec3, 2> points{};
};

struct Sample {
    static void Describe(TypeBuilder<Sample>& type) {
        type.Field("small", &Sample::small)
            .Field("unsignedNumber", &Sample::unsignedNumber)
            .Field("large", &Sample::large)
            .Field("precise", &Sample::precise)
            .Field("flat", &Sample::flat)
            .Field("euler", &Sample::euler)
            .Field("quaternion", &Sample::quaternion)
            .Field("inners", &Sample::inners)
            .Field("weapon", &Sample::weapon);
    }

    std::int8_t small = 0;
    std::uint32_t unsignedNumber = 0;
    std::int64_t large = 0;
    double precise = 0.0;
    Vec2 flat{0.0f};
    // Has the same type as the next field; the length of the JSON list tells them apart. Three
    // numbers are Euler angles in degrees, four are a quaternion.
    Quat euler{1.0f, 0.0f, 0.0f, 0.0f};
    Quat quaternion{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Inner> inners;
    AssetRef<WeaponAsset> weapon;
};

class TypeRegistryTest : public ::testing::Test {
protected:
    TypeRegistryTest() {
        // The smallest pack that loads: settings must exist but may be empty.
        pack.Write("settings.json", "{}");
        RegisterTestContent(registry);
        // Sample holds a list of Inner, so both have to be registered before a Sample is read.
        registry.Add<Inner>();
        registry.Add<Sample>();
        content = Content::Load(pack.Root(), registry, errors);
    }

    // Reads a Sample from JSON text; the errors it gives.
    std::vector<ContentError> Read(const char* json, Sample& sample) {
        std::vector<ContentError> found;
        // The file name is only a label for the errors; no such file is opened.
        ReadContext context(*content, "sample.json", found);
        // ReadFields takes an untyped pointer, so the type looked up must match the object passed.
        registry.Find(typeid(Sample))->ReadFields(&sample, nlohmann::json::parse(json), context);
        return found;
    }

    TemporaryPack pack;
    TypeRegistry registry;
    std::vector<ContentError> errors;
    std::unique_ptr<Content> content;
};

TEST_F(TypeRegistryTest, ReadsEveryKindOfValue) {
    ASSERT_NE(content, nullptr);
    Sample sample;
    // The numbers sit where a narrower path would lose them: -128 is the lowest int8, 4000000000
    // exceeds a signed 32-bit number, and 9007199254740993 is 2^53 + 1, which a double would round
    // to an even neighbour.
    const std::vector<ContentError> found = Read(R"({
        "small": -128, "unsignedNumber": 4000000000, "large": 9007199254740993, "precise": 0.1,
        "flat": [1, 2], "euler": [0, 90, 0], "quaternion": [0, 0, 0, 2],
        "inners": [{"flags": [true, false, true], "points": [[1, 2, 3], [4, 5, 6]]}, {}],
        "weapon": null
    })",
                                                 sample);
    ASSERT_TRUE(found.empty()) << found.front().ToString();
    EXPECT_EQ(sample.small, -128);
    EXPECT_EQ(sample.unsignedNumber, 4000000000u);
    EXPECT_EQ(sample.large, 9007199254740993);
    EXPECT_EQ(sample.precise, 0.1);
    EXPECT_EQ(sample.flat, Vec2(1, 2));
    EXPECT_NEAR(Angle(sample.euler, Euler(0, 90, 0)), 0.0f, 1e-3f);
    // [0, 0, 0, 2] has length 2 and has to be normalised to give no rotation.
    EXPECT_NEAR(Angle(sample.quaternion, IdentityRotation()), 0.0f, 1e-3f);
    ASSERT_EQ(sample.inners.size(), 2u);
    EXPECT_EQ(sample.inners[0].flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(sample.inners[0].points[1], Vec3(4, 5, 6));
    // An empty object is a valid entry whose fields keep their defaults.
    EXPECT_TRUE(sample.inners[1].flags.empty());
}

TEST_F(TypeRegistryTest, NamesTheElementThatIsWrong) {
    ASSERT_NE(content, nullptr);
    Sample sample;
    const std::vector<ContentError> found =
        Read(R"({"small": 128, "inners": [{}, {"points": [[1, 2, 3], [4, "5", 6]]}], "flat": [1]})", sample);
    // Reading goes on after an error, so each of the three wrong fields is reported. They come in
    // alphabetical order, not in that of the text, because nlohmann::json keeps keys sorted.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].field, "flat");
    // The path stops at the point, not at its second number: a vector is read as one value.
    EXPECT_EQ(found[1].field, "inners[1].points[1]");
    EXPECT_EQ(found[1].message, "expected a list of 3 numbers");
    EXPECT_EQ(found[2].field, "small");
    EXPECT_EQ(found[2].file, "sample.json");
}

namespace elsewhere {
// Shares its bare name with the Inner above; content names types without a namespace, so the two
// cannot be in one registry.
struct Inner {};
}  // namespace elsewhere

TEST_F(TypeRegistryTest, MisuseOfTheRegistryThrows) {
    struct TwiceNamed {
        int value = 0;
        static void Describe(TypeBuilder<TwiceNamed>& type) {
            type.Field("value", &TwiceNamed::value).Field("value", &TwiceNamed::value);
        }
    };
    struct Unknown {};
    struct Derived : Unknown {
        int value = 0;
        // Names a base that was never added to the registry.
        static void Describe(TypeBuilder<Derived>& type) { type.Base<Unknown>(); }
    };
    // The fixture has already added Health and Element.
    EXPECT_THROW(registry.Add<Health>(), std::logic_error) << "a type added twice";
    EXPECT_THROW(registry.Add<elsewhere::Inner>(), std::logic_error) << "two types of one name";
    EXPECT_THROW(registry.Add<TwiceNamed>(), std::logic_error);
    EXPECT_THROW(registry.Add<Derived>(), std::logic_error) << "a base that is not registered";
    EXPECT_THROW(registry.Add<Element>(), std::logic_error) << "an enum added twice";
}

// The function's own address serves as the key: AddLibrary returns false for one it has seen.
// Without the early return, a second call would reach Add and throw for a type added twice.
void RegisterALibrary(TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterALibrary)) {
        return;
    }
    registry.Add<elsewhere::Inner>();
}

TEST(TypeRegistryLibraryTest, ALibraryRegisteredAgainAddsNothing) {
    TypeRegistry registry;
    RegisterALibrary(registry);
    EXPECT_NO_THROW(RegisterALibrary(registry));
    EXPECT_NE(registry.Find("Inner"), nullptr);
}

class Shield : public Component {
public:
    // Kept per component, so the test can tell which of two shields was called.
    std::vector<std::string> calls;
    static void Describe(TypeBuilder<Shield>& type) { type.Operation("Raise", &Shield::Raise); }
    void Raise() { calls.emplace_back("Shield.Raise"); }
};

class MirrorShield : public Shield {
public:
    static void Describe(TypeBuilder<MirrorShield>& type) {
        type.Base<Shield>().Operation("Reflect", &MirrorShield::Reflect);
    }
    void Reflect() { calls.emplace_back("MirrorShield.Reflect"); }
};

TEST_F(TypeRegistryTest, NamedOperationsBelongToTheTypeAndComeWithItsBase) {
    registry.Add<Shield>();
    registry.Add<MirrorShield>();
    // The fixture has no engine, so one is made before the first scene object.
    Engine engine;
    SceneObject& object = SceneObject::Create("Car");
    Shield& plain = object.AddComponent<Shield>();
    MirrorShield& mirror = object.AddComponent<MirrorShield>();
    EXPECT_TRUE(mirror.CallOperation("Raise")) << "inherited from the base";
    EXPECT_TRUE(mirror.CallOperation("Reflect"));
    EXPECT_FALSE(plain.CallOperation("Reflect")) << "a derived type's operation is not the base's";
    // The message reaches both components. That is the only entry for the plain shield, as its
    // refused Reflect left none, and the third for the mirror, after its two direct calls.
    EXPECT_TRUE(object.SendMessage("Raise"));
    EXPECT_EQ(plain.calls, (std::vector<std::string>{"Shield.Raise"}));
    EXPECT_EQ(mirror.calls,
              (std::vector<std::string>{"Shield.Raise", "MirrorShield.Reflect", "Shield.Raise"}));
}

TEST(EnumNamesTest, AValuePrintsTheNameItLoadsFrom) {
    EXPECT_EQ(EnumName(Element::Shock), "Shock");
    // 3 falls in the gap between Ice (1) and Shock (5).
    EXPECT_EQ(EnumName(static_cast<Element>(3)), "") << "a value without a name";
}

}  // namespace
}  // namespace engine::testing
