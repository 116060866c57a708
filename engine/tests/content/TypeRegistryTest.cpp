#include <gtest/gtest.h>

#include <cstdint>

#include "engine/tests/content/TestTypes.h"

namespace engine::testing {
namespace {

struct Inner {
    std::vector<bool> flags;
    std::array<Vec3, 2> points{};
};

struct Sample {
    std::int8_t small = 0;
    std::uint32_t unsignedNumber = 0;
    std::int64_t large = 0;
    double precise = 0.0;
    Vec2 flat{0.0f};
    Quat euler{1.0f, 0.0f, 0.0f, 0.0f};
    Quat quaternion{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Inner> inners;
    AssetRef<WeaponAsset> weapon;
};

class TypeRegistryTest : public ::testing::Test {
protected:
    TypeRegistryTest() {
        pack.Write("settings.json", "{}");
        RegisterTestContent(registry);
        registry.RegisterRecord<Inner>().Field("flags", &Inner::flags).Field("points", &Inner::points);
        registry.RegisterRecord<Sample>()
            .Field("small", &Sample::small)
            .Field("unsignedNumber", &Sample::unsignedNumber)
            .Field("large", &Sample::large)
            .Field("precise", &Sample::precise)
            .Field("flat", &Sample::flat)
            .Field("euler", &Sample::euler)
            .Field("quaternion", &Sample::quaternion)
            .Field("inners", &Sample::inners)
            .Field("weapon", &Sample::weapon);
        content = Content::Load(pack.Root(), registry, errors);
    }

    // Reads a Sample from JSON text; the errors it gives.
    std::vector<ContentError> Read(const char* json, Sample& sample) {
        std::vector<ContentError> found;
        ReadContext context(*content, "sample.json", found);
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
    EXPECT_NEAR(Angle(sample.quaternion, IdentityRotation()), 0.0f, 1e-3f);
    ASSERT_EQ(sample.inners.size(), 2u);
    EXPECT_EQ(sample.inners[0].flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(sample.inners[0].points[1], Vec3(4, 5, 6));
    EXPECT_TRUE(sample.inners[1].flags.empty());
}

TEST_F(TypeRegistryTest, NamesTheElementThatIsWrong) {
    ASSERT_NE(content, nullptr);
    Sample sample;
    const std::vector<ContentError> found =
        Read(R"({"small": 128, "inners": [{}, {"points": [[1, 2, 3], [4, "5", 6]]}], "flat": [1]})", sample);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].field, "flat");
    EXPECT_EQ(found[1].field, "inners[1].points[1]");
    EXPECT_EQ(found[1].message, "expected a list of 3 numbers");
    EXPECT_EQ(found[2].field, "small");
    EXPECT_EQ(found[2].file, "sample.json");
}

TEST_F(TypeRegistryTest, MisuseOfTheRegistryThrows) {
    struct Plain {
        int value = 0;
    };
    struct Unknown {};
    struct Derived : Unknown {
        int value = 0;
    };
    EXPECT_THROW(registry.RegisterComponent<Health>(), std::logic_error);
    EXPECT_THROW(registry.RegisterRecord<Plain>("Inner"), std::logic_error);
    EXPECT_THROW(registry.RegisterRecord<Plain>().Field("value", &Plain::value).Field("value", &Plain::value),
                 std::logic_error);
    EXPECT_THROW(registry.RegisterRecord<Derived>().Base<Unknown>(), std::logic_error);
    EXPECT_THROW(registry.RegisterAsset<LaserAsset>("OtherLaser"), std::logic_error);
    EXPECT_THROW(registry.RegisterEnum<Element>({{"Fire", Element::Fire}}), std::logic_error);
}

}  // namespace
}  // namespace engine::testing
