/*
 * Follows damage texts through their pool: taken while free, put in use by Initialize, raised by
 * their animation and free again once it ends. The fixture makes a pool of its own before any
 * match starts, and Show asks for a text and then initializes it. Several tests compare what comes
 * back with the pooler's list, so they rely on the first free text in list order being handed out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "hud/DamageTextPooler.h"
#include "hud/DamageTextScript.h"
#include "hud/tests/InterfaceFixture.h"
#include "interfaces/hud/IDamageTextPooler.h"

namespace hud::testing {
namespace {

using engine::Color;
using Type = IDamageTextScript::Type;

class DamageTextTest : public InterfaceTest {
protected:
    DamageTextTest() {
        engine::SceneObject& pooling = engine::SceneObject::Create("PoolingManager");
        pooler = &pooling.AddComponent<DamageTextPooler>();
        // Set before Initialize, which fills the pool from this prefab.
        pooler->damageTextPrefab = Template("Interface/DamageText");
        pooler->Initialize();
    }

    // Combat reaches the pool through its interface.
    DamageTextScript& Show(const std::string& value, Type type, std::optional<Color> color = std::nullopt) {
        IDamageTextPooler& pool = *pooler;
        IDamageTextScript& text = *pool.RequestDamageText();
        text.Initialize(value, type, color);
        // A reference cast throws std::bad_cast on a text of another type, so a wrong object stops
        // the test here.
        return dynamic_cast<DamageTextScript&>(text);
    }

    DamageTextPooler* pooler = nullptr;
};

TEST_F(DamageTextTest, ThePoolStartsWith25AndGrowsBy10WhenAllAreInUse) {
    ASSERT_EQ(pooler->textList.size(), 25u);
    for (const engine::Ref<DamageTextScript>& text : pooler->textList) {
        EXPECT_FALSE(text->Owner().ActiveSelf());
        EXPECT_EQ(text->Owner().Parent(), &pooler->Owner());
    }
    // Asking alone reserves nothing: this text stays free, so the loop's 25 calls use exactly the
    // 25 texts there are, and the next request adds 10, making 35 with the new text at index 25.
    EXPECT_EQ(pooler->RequestDamageText(), pooler->textList[0].Get());
    for (int i = 0; i < 25; ++i) {
        Show("12", Type::Damage);
    }
    DamageTextScript* twentySixth = pooler->RequestDamageText();
    ASSERT_EQ(pooler->textList.size(), 35u);
    EXPECT_EQ(twentySixth, pooler->textList[25].Get());
    EXPECT_FALSE(twentySixth->Owner().ActiveSelf()) << "the caller places it before showing it";
}

TEST_F(DamageTextTest, TheTypePicksTheTextsColourAndTheOutlineKeepsItsOwn) {
    const DamageTextScript& sample = *pooler->textList[0];
    const Color orange{1.0f, 0.5f, 0.0f, 1.0f};
    // Only Custom takes the given colour: Generic is handed orange and still shows its own, and
    // Custom with none falls back to white.
    const struct {
        Type type;
        std::optional<Color> given;
        Color expected;
    } cases[] = {
        {Type::Heal, std::nullopt, sample.healColor},        {Type::Damage, std::nullopt, sample.damageColor},
        {Type::Generic, orange, sample.genericColor},        {Type::Custom, orange, orange},
        {Type::Custom, std::nullopt, engine::colors::White},
    };
    for (const auto& shown : cases) {
        SCOPED_TRACE(static_cast<int>(shown.type));
        DamageTextScript& text = Show("+25", shown.type, shown.given);
        EXPECT_EQ(text.damageText->color, shown.expected);
        EXPECT_EQ(text.damageTextOutline->color, engine::colors::Black);
        EXPECT_EQ(text.damageText->text, "+25");
        EXPECT_EQ(text.damageTextOutline->text, "+25");
        EXPECT_TRUE(text.damageText->Owner().ActiveInHierarchy());
        EXPECT_TRUE(text.damageTextOutline->Owner().ActiveInHierarchy());
        EXPECT_FALSE(text.Ended());
        EXPECT_TRUE(text.textAnimation->GetBool("Initialized"));
    }
}

TEST_F(DamageTextTest, TheRiseAnimationEndsTheTextAndReturnsItToThePool) {
    DamageTextScript& text = Show("Invincible", Type::Custom, Color{1.0f, 0.92f, 0.016f, 1.0f});
    engine_->RunFrames(2);
    EXPECT_TRUE(text.textAnimation->IsInState("Rise"));
    engine_->RunFrames(8);  // the rise lasts 0.8 s and ends with SetEnded
    EXPECT_TRUE(text.Ended());
    EXPECT_FALSE(text.Owner().ActiveSelf());
    EXPECT_FALSE(text.damageText->Owner().ActiveSelf());
    // It is the first in the list, so once free it is the next one handed out, and the Show below
    // reuses this same object.
    EXPECT_EQ(pooler->RequestDamageText(), &text);

    Show("7", Type::Heal);
    engine_->RunFrames(2);
    EXPECT_TRUE(text.textAnimation->IsInState("Rise")) << "a reused text rises again";
}

TEST_F(DamageTextTest, InAMatchTheTextTurnsTowardTheMainCamera) {
    engine::SceneObject& camera = engine::SceneObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.SetPosition({0.0f, 10.0f, -10.0f});

    // This text stays in use, so the Show after StartMatch takes another one, whose target is then
    // checked.
    DamageTextScript& before = Show("1", Type::Damage);
    EXPECT_FALSE(before.lookAtTarget) << "outside a match nothing is faced";

    StartMatch();
    DamageTextScript& text = Show("2", Type::Damage);
    text.Owner().SetPosition({0.0f, 0.0f, 0.0f});
    engine_->Tick();
    EXPECT_EQ(text.lookAtTarget.Get(), &camera);
    // The direction the parent should face, taken from its own position after the tick; an angle
    // near 0 means its forward axis points at the camera.
    const engine::Vec3 toCamera = engine::Normalize(camera.Position() - text.lookingParent->Position());
    EXPECT_NEAR(engine::Angle(text.lookingParent->Forward(), toCamera), 0.0f, 0.01f);
}

TEST_F(DamageTextTest, ZagShowsItsWordAsAHealingNumber) {
    DamageTextScript& text = *pooler->RequestDamageText();
    // Called straight on a requested text, with no Initialize from the test before it.
    text.zag();
    EXPECT_EQ(text.damageText->text, "ZAG");
    EXPECT_EQ(text.damageText->color, text.healColor);
}

}  // namespace
}  // namespace hud::testing
