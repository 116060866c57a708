/*
 * Checks how the pooler creates enemy markers under the interface root's marker area and hands
 * them out through its interface. A match has to be started before Initialize, because the new
 * markers are parented to the area on the root that StartMatch returns. The tests follow a marker
 * from its inactive, unused state through RequestMarker to being shown and hidden by its animator.
 * The last test runs the same path with no area to use, where the pool stays empty and a request
 * returns null.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "hud/EnemyMarkerPooler.h"
#include "hud/EnemyMarkerScript.h"
#include "hud/tests/InterfaceFixture.h"
#include "interfaces/hud/IEnemyMarkerPooler.h"

namespace hud::testing {
namespace {

class EnemyMarkerTest : public InterfaceTest {
protected:
    // Leaves the pooler uninitialised, so a test can decide whether a match exists before it calls
    // Initialize.
    EnemyMarkerPooler& MakePooler() {
        return engine::SceneObject::Create("PoolingManager").AddComponent<EnemyMarkerPooler>();
    }
};

TEST_F(EnemyMarkerTest, EightMarkersWaitInTheMarkerAreaAndEachServesOneCar) {
    UIManager& root = StartMatch();
    EnemyMarkerPooler& pooler = MakePooler();
    pooler.Initialize();
    ASSERT_EQ(pooler.EnemyMarkerPool.size(), 8u);
    for (const engine::Ref<EnemyMarkerScript>& marker : pooler.EnemyMarkerPool) {
        EXPECT_FALSE(marker->Owner().ActiveSelf());
        EXPECT_FALSE(marker->InUse);
        EXPECT_EQ(marker->Owner().Parent(), &root.EnemyMarkerTransform->Owner());
    }

    IEnemyMarkerPooler& pool = pooler;  // as combat asks for one
    // Requests go through the pool in list order, and a marker counts as taken by its InUse flag,
    // not by its active state.
    IEnemyMarkerScript* first = pool.RequestMarker();
    EXPECT_EQ(first, pooler.EnemyMarkerPool[0].Get());
    EXPECT_TRUE(pooler.EnemyMarkerPool[0]->InUse);
    EXPECT_FALSE(first->Owner().ActiveSelf()) << "the interface root shows it once its car is off screen";
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(pool.RequestMarker(), pooler.EnemyMarkerPool[static_cast<std::size_t>(i)].Get());
    }
    // With all eight in use the pool grows by one for the ninth request and by one again for the
    // tenth.
    IEnemyMarkerScript* ninth = pool.RequestMarker();
    ASSERT_EQ(pooler.EnemyMarkerPool.size(), 9u);
    EXPECT_EQ(ninth, pooler.EnemyMarkerPool[8].Get());
    EXPECT_NE(pool.RequestMarker(), first) << "a marker is handed out once a match";
    EXPECT_EQ(pooler.EnemyMarkerPool.size(), 10u);
}

TEST_F(EnemyMarkerTest, TheDisableParameterHidesTheMarkerThroughItsAnimator) {
    StartMatch();
    EnemyMarkerPooler& pooler = MakePooler();
    pooler.Initialize();
    EnemyMarkerScript& marker = *pooler.RequestMarker();
    ASSERT_TRUE(marker.SkullImage);
    EXPECT_EQ(marker.SkullImage->sprite, "Markers/Skull");
    marker.Owner().SetActive(true);
    marker.ChangeDisableParamaterValue(true);
    // The animator changes state only on a tick, so the parameter is followed by a frame before
    // the state is read.
    engine_->Tick();
    EXPECT_TRUE(marker.animator->GetBool("Disable"));
    EXPECT_TRUE(marker.animator->IsInState("Hidden"));
    marker.ChangeDisableParamaterValue(false);
    engine_->Tick();
    EXPECT_TRUE(marker.animator->IsInState("Shown"));
    EXPECT_TRUE(marker.InUse) << "hiding does not give the marker back";
}

// First without a match, then in a match whose interface root has no marker area.
TEST_F(EnemyMarkerTest, WithoutAMatchOrItsMarkerAreaThereIsNoAreaToMakeMarkersIn) {
    for (const char* missing :
         {"no match with an in-run interface", "the in-run interface has no marker area"}) {
        const engine::LogCapture log;
        EnemyMarkerPooler& pooler = MakePooler();
        pooler.Initialize();
        EXPECT_EQ(pooler.RequestMarker(), nullptr);
        EXPECT_TRUE(pooler.EnemyMarkerPool.empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[EnemyMarkerPooler]::GenerateMarkers"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, missing));
        // Prepares the second pass: a match now exists, but its marker area is cleared before the
        // next pooler initialises.
        StartMatch().EnemyMarkerTransform.Reset();
    }
}

}  // namespace
}  // namespace hud::testing
