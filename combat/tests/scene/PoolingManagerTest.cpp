/*
 * Exercises the pooling manager through real templates: how it creates its sound and effect pools,
 * hands out copies by id, and gets finished effects back. The effect tests first register a
 * template, which makes a holder below the "Effects" object, and then request copies by the
 * template's id. Two stub pools write to one journal owned by the test, so the order of the
 * interface set-up can be compared as a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "combat/tests/CombatScene.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"

namespace combat::testing {
namespace {

// The in-run interface's pools, which only have to say when they are set up.
class MarkerPool : public IEnemyMarkerPooler {
public:
    void Initialize() override { journal->push_back("markers"); }
    IEnemyMarkerScript* RequestMarker() override { return nullptr; }
    // Borrowed from the test and null until assigned. Initialize dereferences it without a check,
    // so it has to be set before the manager is initialized.
    std::vector<std::string>* journal = nullptr;
};

class TextPool : public IDamageTextPooler {
public:
    void Initialize() override { journal->push_back("texts"); }
    IDamageTextScript* RequestDamageText() override { return nullptr; }
    std::vector<std::string>* journal = nullptr;
};

class PoolingManagerTest : public CombatSceneTest {
protected:
    // References are bound in declaration order while the fixture is constructed. The lookup of
    // "Effects" goes through this one, so it has to stay declared first.
    PoolingManager& pools = Pools();
    SceneObject& effects = *pools.Owner().FindChild("Effects");

    // Takes a snapshot in the pool's own order, which lets a test compare positions with the order
    // of hand-outs. Copies added later are not in it, and at() throws for an id without a pool.
    std::vector<VFXScript*> Copies(const std::string& id) const {
        std::vector<VFXScript*> copies;
        for (const engine::Ref<VFXScript>& copy : pools.VFXPoolers.at(id)->VFXPoolList->PooledObjects) {
            copies.push_back(copy.Get());
        }
        return copies;
    }
};

TEST_F(PoolingManagerTest, InitializeMakesFiveSoundObjectsAndThenSetsUpTheInterfacePools) {
    std::vector<std::string> journal;
    MarkerPool& markers = pools.Owner().AddComponent<MarkerPool>();
    TextPool& texts = pools.Owner().AddComponent<TextPool>();
    markers.journal = &journal;
    texts.journal = &journal;
    // Both slots are filled before Initialize, because the manager sets up the pools it finds
    // there. The journal then has to read markers first, texts second.
    pools.enemyMarkerPooler = markers;
    pools.damageTextPooler = texts;

    pools.Initialize();

    const SceneObject* holder = pools.Owner().FindChild("AudioObjectPooler");
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(pools.AudioObjectsPooler);
    EXPECT_EQ(pools.AudioObjectsPooler->PooledObjectsCount(), 5);
    EXPECT_EQ(holder->ChildCount(), 5u);
    EXPECT_EQ(pools.AudioObjectsPooler->ActiveCount(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"markers", "texts"}));
}

TEST_F(PoolingManagerTest, EveryEffectTemplateOfThePackCarriesTheIdOfItsKindAndNumber) {
    // The walk from 0 relies on consecutive enum values and on TireCometNovaEffect being the last
    // kind. A kind added behind it is left out until this bound moves. For BulletHit the id built
    // is "BulletHit1".
    for (int kind = 0; kind <= static_cast<int>(VFXType::TireCometNovaEffect); ++kind) {
        const std::string id = std::string(engine::EnumName(static_cast<VFXType>(kind))) + "1";
        EXPECT_EQ(VFXScript::IdOf(Template("Effects/" + id)), id);
    }
    EXPECT_EQ(engine::EnumName(VFXType::BulletHit), "BulletHit");
    EXPECT_EQ(VFXScript::IdOf(Template("Audio/AudioObject")), "");
}

TEST_F(PoolingManagerTest, RegisteringMakesOneHolderOfFiveInactiveCopiesAndAgainChangesNothing) {
    pools.AddToVFXPoolWithPrefab(Template("Effects/BulletHit1"));
    // The same id again has to be recognised: a second holder would make the child count 2, and a
    // refilled one would hold ten copies.
    pools.AddToVFXPoolWithPrefab(Template("Effects/BulletHit1"));

    ASSERT_EQ(effects.ChildCount(), 1u);
    SceneObject& holder = effects.Child(0);
    EXPECT_EQ(holder.Name(), "BulletHit1Pooler");
    ASSERT_EQ(pools.VFXPoolers.size(), 1u);
    EXPECT_EQ(pools.VFXPoolers.at("BulletHit1").Get(), holder.GetComponent<VFXPooler>());
    ASSERT_EQ(holder.ChildCount(), 5u);
    for (const VFXScript* copy : Copies("BulletHit1")) {
        EXPECT_FALSE(copy->Owner().ActiveSelf());
        EXPECT_EQ(copy->VFXID, "BulletHit1");
        EXPECT_EQ(copy->Owner().Parent(), &holder);
    }
}

TEST_F(PoolingManagerTest, RequestsHandOutTheFiveCopiesThenANewOne) {
    pools.AddToVFXPoolWithPrefab(Template("Effects/BulletHit1"));
    const std::vector<VFXScript*> made = Copies("BulletHit1");
    // Nothing is switched off between the requests, so each one has to move on to the next idle
    // copy in list order.
    for (VFXScript* expected : made) {
        VFXScript* effect = pools.RequestVFX("BulletHit1");
        EXPECT_EQ(effect, expected);
        EXPECT_TRUE(effect->Owner().ActiveSelf());
    }
    // All five are active now, so the pool grows by a single copy, appended at the end: 5 + 1 = 6.
    VFXScript* sixth = pools.RequestVFX("BulletHit1");
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(Copies("BulletHit1").size(), 6u);
    EXPECT_EQ(Copies("BulletHit1").back(), sixth);
}

TEST_F(PoolingManagerTest, NothingIsHandedOutForAnIdThatNobodyRegistered) {
    engine::LogCapture log;
    EXPECT_EQ(pools.RequestVFX("BulletHit1"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "with no effect registered at all the request is quiet";

    // With another effect registered the pool map is no longer empty, and the same unknown id is
    // now reported as an error instead of passing quietly.
    pools.AddToVFXPoolWithPrefab(Template("Effects/MuzzleFlash1"));
    EXPECT_EQ(pools.RequestVFX("BulletHit1"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "VFX is not pooled please check your vfxpooling initialization"));

    log.Clear();
    // This template has no effect script and so no id to file it under. The map keeps its one
    // entry, MuzzleFlash1.
    pools.AddToVFXPoolWithPrefab(Template("Audio/AudioObject"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a VFXScript"));
    EXPECT_EQ(pools.VFXPoolers.size(), 1u);
}

TEST_F(PoolingManagerTest, AnEffectFollowsItsTargetLateInTheFrameUntilItGoesBackToItsPool) {
    pools.AddToVFXPoolWithPrefab(Template("Effects/LazerHit1"));
    SceneObject& car = SceneObject::Create("Car");
    VFXScript& effect = *pools.RequestVFX("LazerHit1");
    effect.Owner().SetPosition(car.Position() + Vec3{0, 1.5f, 0});
    effect.target = car;
    effect.offSet = {0, 1.5f, 0};

    // The car moves before the tick and the effect catches up within it: (4, 0, 2) plus the offset
    // (0, 1.5, 0) gives (4, 1.5, 2).
    car.SetPosition({4, 0, 2});
    engine_->Tick();
    EXPECT_EQ(effect.Owner().Position(), Vec3(4, 1.5f, 2));

    // The template's particles end after 0.3 s, and their stop action hands the copy back.
    const int frames = FramesUntil([&] { return !effect.Owner().ActiveSelf(); });
    EXPECT_GT(frames, 0);
    // Target and offset are cleared on the way back, so the next user of this copy doesn't inherit
    // them.
    EXPECT_FALSE(effect.target);
    EXPECT_EQ(effect.offSet, Vec3(0.0f));
}

TEST_F(PoolingManagerTest, AnEffectWhoseTargetIsDestroyedStaysWhereItWas) {
    pools.AddToVFXPoolWithPrefab(Template("Effects/BossExplosion1"));
    SceneObject& boss = SceneObject::Create("Boss");
    VFXScript& effect = *pools.RequestVFX("BossExplosion1");
    effect.target = boss;
    effect.offSet = {0, 2, 0};
    boss.SetPosition({1, 0, 1});
    engine_->Tick();
    engine::Destroy(boss);
    // This frame runs with the target gone. The position still has to be the one from the frame
    // before, (1, 0, 1) + (0, 2, 0) = (1, 2, 1).
    engine_->Tick();
    EXPECT_EQ(effect.Owner().Position(), Vec3(1, 2, 1));

    // A destroyed target reads as none, so switching off leaves the offset alone.
    effect.Owner().SetActive(false);
    EXPECT_EQ(effect.offSet, Vec3(0, 2, 0));
}

}  // namespace
}  // namespace combat::testing
