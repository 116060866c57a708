/*
 * Checks calls queued by operation name: when they come due, repeat, are cancelled or stall, and
 * what an unknown name logs. The fixture builds an engine whose clock adds 0.1 s a frame and
 * enters Armor's operations in its OperationTable, so a delay translates into a number of frames.
 * Each test then queues calls, steps frames and mostly reads Armor's two counters.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

class Armor : public Component {
public:
    int activations = 0;
    int ticks = 0;
    void ActivateArmor() { ++activations; }
    void Tick() { ++ticks; }
};

class DelayedCallTest : public ::testing::Test {
protected:
    DelayedCallTest() {
        OperationTable::Of<Armor>().Add("ActivateArmor", &Armor::ActivateArmor);
        OperationTable::Of<Armor>().Add("Tick", &Armor::Tick);
    }

    // Declared before armor because members are built in this order, and the object behind armor
    // is created in this engine.
    Engine engine{std::make_unique<FixedClock>(0.1)};
    Armor& armor = SceneObject::Create("car").AddComponent<Armor>();
};

TEST_F(DelayedCallTest, RunsOnceWhenDueAndIsPendingByNameUntilThen) {
    armor.Invoke("ActivateArmor", 0.25f);
    EXPECT_TRUE(armor.IsInvoking("ActivateArmor"));
    EXPECT_FALSE(armor.IsInvoking("Tick"));
    // Two frames reach 0.2 s, short of the 0.25 s delay; the third reaches 0.3 s and runs the
    // call.
    engine.RunFrames(2);
    EXPECT_EQ(armor.activations, 0);
    engine.Tick();
    EXPECT_EQ(armor.activations, 1);
    EXPECT_FALSE(armor.IsInvoking());
    engine.RunFrames(5);
    EXPECT_EQ(armor.activations, 1);
}

// Finished calls leave their names' memory to later calls, which must still go by their own names.
TEST_F(DelayedCallTest, ACallAfterFinishedOnesGoesByItsOwnName) {
    OperationTable::Of<Armor>().Add("ActivateArmorForTheWholeWave", &Armor::ActivateArmor);
    armor.Invoke("ActivateArmorForTheWholeWave", 0.0f);
    armor.Invoke("Tick", 0.0f);
    // Both zero-delay calls run in this tick, so each counter stands at 1 before the next calls
    // are queued.
    engine.Tick();
    armor.Invoke("Tick", 0.2f);
    armor.Invoke("ActivateArmor", 0.2f);
    EXPECT_TRUE(armor.IsInvoking("Tick"));
    EXPECT_FALSE(armor.IsInvoking("ActivateArmorForTheWholeWave"));
    armor.CancelInvoke("ActivateArmor");
    engine.RunFrames(3);
    EXPECT_EQ(armor.activations, 1);
    EXPECT_EQ(armor.ticks, 2);
}

TEST_F(DelayedCallTest, CancelByNameLeavesOtherNames) {
    armor.Invoke("ActivateArmor", 0.1f);
    armor.Invoke("ActivateArmor", 0.2f);
    armor.Invoke("Tick", 0.1f);
    // One cancel drops both pending calls of this name, not just the first or the latest.
    armor.CancelInvoke("ActivateArmor");
    engine.RunFrames(3);
    EXPECT_EQ(armor.activations, 0);
    EXPECT_EQ(armor.ticks, 1);
}

TEST_F(DelayedCallTest, RepeatingCallsKeepTheirIntervalUntilCancelled) {
    armor.InvokeRepeating("Tick", 0.1f, 0.2f);
    engine.RunFrames(5);  // due at 0.1, 0.3, 0.5
    EXPECT_EQ(armor.ticks, 3);
    armor.CancelInvoke();
    engine.RunFrames(5);
    EXPECT_EQ(armor.ticks, 3);
}

TEST_F(DelayedCallTest, StallWhileTimeIsStopped) {
    armor.Invoke("Tick", 0.1f);
    // At scale zero game time stands still, so the 0.1 s never passes however many frames run;
    // with the scale back at 1, a single frame makes the call due.
    Time::SetTimeScale(0.0f);
    engine.RunFrames(5);
    EXPECT_EQ(armor.ticks, 0);
    Time::SetTimeScale(1.0f);
    engine.Tick();
    EXPECT_EQ(armor.ticks, 1);
}

TEST_F(DelayedCallTest, AnUnknownOperationIsLogged) {
    LogCapture log;
    armor.Invoke("Missing", 0.0f);
    engine.Tick();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to Invoke method: Armor.Missing couldn't be called."));
}

}  // namespace
}  // namespace engine::testing
