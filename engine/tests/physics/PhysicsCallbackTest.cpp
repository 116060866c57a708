/*
 * Runs small physics scenes and checks which contact and trigger callbacks arrive, in which step,
 * in which order and on which object. Probes attached to the watched objects write a line for each
 * callback into one shared journal, so the order between objects can be checked too. Run() ticks
 * the engine and splits the journal by step, and Runs() shortens the result into text that can be
 * compared. Tests that tick the engine directly let the journal grow instead and look at its ends
 * or at whether it is empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tests/physics/PhysicsLayout.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

// Writes every physics callback it receives as "<label> <step> <other object>".
class Probe : public Component {
public:
    // Has to be set before the first callback, because Note() uses it unchecked; Watch() does so.
    Journal* journal = nullptr;
    std::string label;
    std::function<void(const Collision&)> onContact;  // runs inside ContactStep
    std::vector<Collision> contacts;                  // copies of what ContactStep was told
    // Replaced at each ContactStep, so it holds the points of the latest new contact.
    std::vector<ContactPoint> firstPoints;

    // The line and the copies are written before `onContact` runs, since that function may destroy
    // this probe. Nothing of the probe is used after it.
    void ContactStep(const Collision& collision) override {
        Note("contact", collision.Object());
        contacts.push_back(collision);
        firstPoints.assign(collision.contacts.begin(), collision.contacts.end());
        // Most probes have no function set, and calling an empty std::function throws.
        if (onContact) {
            onContact(collision);
        }
    }
    void ContactStayStep(const Collision& collision) override { Note("contact stay", collision.Object()); }
    void ContactExitStep(const Collision& collision) override { Note("contact exit", collision.Object()); }
    void TriggerEnterStep(Collider& other) override { Note("enter", other.Owner()); }
    void TriggerStayStep(Collider& other) override { Note("stay", other.Owner()); }
    void TriggerExitStep(Collider& other) override { Note("exit", other.Owner()); }

private:
    void Note(const std::string& what, const SceneObject& other) {
        journal->push_back(label + " " + what + " " + other.Name());
    }
};

class CallbackTest : public PhysicsTest {
protected:
    // The label is the object's name at this moment. Only watched objects write lines, so a test
    // picks the sides it wants to see.
    Probe& Watch(SceneObject& object) {
        Probe& probe = object.AddComponent<Probe>();
        probe.journal = &journal;
        probe.label = object.Name();
        return probe;
    }
    // The journal lines of each step, in order, for `steps` steps.
    std::vector<Journal> Run(int steps) {
        std::vector<Journal> perStep;
        for (int i = 0; i < steps; ++i) {
            // Emptied before each tick, so every entry holds one step and, after Run(), the
            // journal holds just the last one.
            journal.clear();
            engine_.Tick();
            perStep.push_back(journal);
        }
        return perStep;
    }

    // Shared by all probes of a test.
    Journal journal;
};

// Squeezes runs of equal steps: {"a"}, {"b"}, {"b"} -> "a", "b x2".
std::vector<std::string> Runs(const std::vector<Journal>& steps) {
    std::vector<std::string> runs;
    std::size_t i = 0;
    while (i < steps.size()) {
        std::size_t end = i;
        // The first comparison is of a step with itself, so `end` always moves past `i` and the
        // outer loop comes to an end.
        while (end < steps.size() && steps[end] == steps[i]) {
            ++end;
        }
        std::string text;
        for (const std::string& line : steps[i]) {
            text += (text.empty() ? "" : " | ") + line;
        }
        // A step without lines becomes "-", and the count is added only from two on: three silent
        // steps give "- x3". Lines of one step are joined with " | ".
        runs.push_back((text.empty() ? "-" : text) + (end - i > 1 ? " x" + std::to_string(end - i) : ""));
        i = end;
    }
    return runs;
}

TEST_F(CallbackTest, BodyPassingThroughTriggerEntersStaysAndExitsOnBothObjects) {
    SceneObject& gate = Place("Gate", {0, 0, 0});
    Box(gate, {2, 2, 2}).SetTrigger(true);
    Watch(gate);
    // The odd 0.05 keeps the ball from ever standing just at z = -1.5 or 1.5, where touching or
    // not would hang on rounding: it goes from -1.55 to -1.45.
    SceneObject& ball = Place("Ball", {0, 0, -2.05f});
    Sphere(ball, 0.5f);
    Body(ball, false).SetVelocity({0, 0, 5});  // 0.1 a step; it overlaps the gate between z = -1.5 and 1.5
    Watch(ball);

    // A step sees the ball where the last one left it: first inside in step 7 (z = -1.45), last in
    // step 36 (z = 1.45).
    EXPECT_EQ(Runs(Run(60)), (std::vector<std::string>{"- x6", "Gate enter Ball | Ball enter Gate",
                                                       "Gate stay Ball | Ball stay Gate x29",
                                                       "Gate exit Ball | Ball exit Gate", "- x23"}));
}

TEST_F(CallbackTest, TriggerOnABodyReportsToTheBodyObjectToo) {
    SceneObject& wall = Place("Wall", {0, 0, 3});
    Box(wall, {4, 4, 1});
    SceneObject& car = Place("Car", {0, 0, 0});
    // The car has a body but no collider of its own; the trigger is on a child object. Only the
    // car is watched, so the line shows that the body's object is told.
    Body(car, false).SetVelocity({0, 0, 10});
    Watch(car);
    SceneObject& range = Place("Range", {0, 0, 0}, 0, &car);
    Sphere(range, 1.0f, true);

    const std::vector<std::string> runs = Runs(Run(20));
    // The first run is the silent approach, until the range of radius 1 reaches the wall's face at
    // z = 2.5. The second has no count behind it, so the entry is reported in one step only.
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[1], "Car enter Wall");
}

TEST_F(CallbackTest, StaticTriggerAndStaticColliderNeverMeet) {
    SceneObject& gate = Place("Gate", {0, 0, 0});
    Box(gate, {2, 2, 2}).SetTrigger(true);
    Watch(gate);
    // Stands right inside the gate, but neither object has a body, so the overlap is not reported.
    Box(Place("Post", {0, 0, 0}), {1, 1, 1});
    EXPECT_EQ(Runs(Run(3)), (std::vector<std::string>{"- x3"}));
}

TEST_F(CallbackTest, LandingBodyReportsContactsWithPointsOnBothObjects) {
    SceneObject& ground = Ground();
    Probe& groundProbe = Watch(ground);
    // The ball's lowest point starts 0.1 above the ground, which gives a few silent steps before
    // it lands.
    SceneObject& ball = Place("Ball", {0, 0.6f, 0});
    Sphere(ball, 0.5f);
    Body(ball);
    Probe& ballProbe = Watch(ball);

    const std::vector<std::string> runs = Runs(Run(40));
    // Exactly silence, one landing and then staying: a bounce would add more runs.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1], "Ground contact Ball | Ball contact Ground");
    // Searching at position 0 alone tests how the text begins, so the number of staying steps is
    // left open.
    EXPECT_EQ(runs[2].rfind("Ground contact stay Ball | Ball contact stay Ground x", 0), 0u);

    ASSERT_EQ(ballProbe.contacts.size(), 1u);
    // Each side is told about the other: `collider` and `rigidBody` belong to the other object,
    // `thisCollider` to the one being told. The ground has no body, so the ball gets null there.
    EXPECT_EQ(ballProbe.contacts[0].collider, ground.GetComponent<BoxCollider>());
    EXPECT_EQ(ballProbe.contacts[0].thisCollider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(ballProbe.contacts[0].rigidBody, nullptr);
    EXPECT_EQ(groundProbe.contacts[0].rigidBody, ball.GetComponent<RigidBody>());
    ASSERT_FALSE(ballProbe.firstPoints.empty());
    EXPECT_NEAR(ballProbe.firstPoints[0].point.y, 0.0f, 0.02f);
    // The normal points toward the object being told, up for the ball and down for the ground.
    EXPECT_NEAR(glm::distance(ballProbe.firstPoints[0].normal, Vec3{0, 1, 0}), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(groundProbe.firstPoints[0].normal, Vec3{0, -1, 0}), 0.0f, 1e-3f);

    // Moves the ball far off at once, so the next step must report the end of the contact on both
    // sides.
    ball.GetComponent<RigidBody>()->SetPosition({0, 5, 0});
    EXPECT_EQ(Run(1)[0], (Journal{"Ground contact exit Ball", "Ball contact exit Ground"}));
}

TEST_F(CallbackTest, KinematicBodyReportsTouchingAWallWithoutBeingPushed) {
    SceneObject& wall = Place("Wall", {0, 0, 3});
    Box(wall, {4, 4, 1});
    SceneObject& car = Place("Car", {0, 0, 0});
    Box(car, {1, 1, 1});
    Body(car).SetKinematic(true);
    Watch(car);
    for (int i = 0; i < 30; ++i) {
        // The target is counted from the position reached so far, so 30 steps of 0.1 bring the car
        // from 0 to 3.
        car.GetComponent<RigidBody>()->MovePosition(car.Position() + Vec3{0, 0, 0.1f});
        engine_.Tick();
    }
    // It met the wall when its front reached z = 2.5 and went on through it.
    EXPECT_NEAR(car.Position().z, 3.0f, 1e-4f);
    ASSERT_FALSE(journal.empty());
    // The loop ticks the engine directly and nothing clears the journal, so its front is the first
    // contact. The car ends at z = 3 inside the wall, which is why the last line is still a stay.
    EXPECT_EQ(journal.front(), "Car contact Wall");
    EXPECT_EQ(journal.back(), "Car contact stay Wall");
}

TEST_F(CallbackTest, CompoundBodyReportsEachTouchingCollider) {
    SceneObject& ground = Ground();
    Watch(ground);
    SceneObject& cart = Place("Cart", {0, 0.55f, 0});
    Body(cart);
    // Both spheres are children of the cart and carry its weight. The ground is told their names,
    // not the cart's, with a line for each.
    Sphere(Place("Front", {0, 0, 1}, 0, &cart), 0.5f);
    Sphere(Place("Back", {0, 0, -1}, 0, &cart), 0.5f);

    const std::vector<Journal> steps = Run(30);
    EXPECT_EQ(steps.back(), (Journal{"Ground contact stay Front", "Ground contact stay Back"}));
    EXPECT_NEAR(cart.Position().y, 0.5f, 0.02f);
}

TEST_F(CallbackTest, DestroyingInsideACallbackSkipsWhatIsGone) {
    SceneObject& ground = Ground();
    Watch(ground);
    // Both balls have radius 0.5 and start at that height, so they touch the ground in the very
    // first step and their callbacks fall into the same round.
    SceneObject& first = Place("First", {-2, 0.5f, 0});
    Sphere(first, 0.5f);
    Body(first);
    Probe& destroyer = Watch(first);
    SceneObject& second = Place("Second", {2, 0.5f, 0});
    Sphere(second, 0.5f);
    Body(second);
    Watch(second);
    // Runs inside the first ball's callback, while the second ball's contact is still waiting to
    // be reported. It removes that ball and the very probe that is being called.
    destroyer.onContact = [&first, &second](const Collision&) {
        Destroy(second);
        Destroy(*first.GetComponent<Probe>());
    };

    const std::vector<Journal> steps = Run(3);
    // Neither side of the second ball's contact is reported, although it touched the ground in
    // this step.
    EXPECT_EQ(steps[0], (Journal{"Ground contact First", "First contact Ground"}));
    // The first ball itself still lies there, so the ground goes on reporting it; just its probe
    // is silent.
    EXPECT_EQ(steps[1], (Journal{"Ground contact stay First"}));
}

TEST_F(CallbackTest, SwitchedOffColliderLeavesWithoutExitAndEntersAgain) {
    SceneObject& gate = Place("Gate", {0, 0, 0});
    Box(gate, {2, 2, 2}).SetTrigger(true);
    Watch(gate);
    SceneObject& ball = Place("Ball", {0, 0, 0});
    Sphere(ball, 0.5f);
    Body(ball, false);

    EXPECT_EQ(Run(1)[0], (Journal{"Gate enter Ball"}));
    // Switched off while inside the gate: the overlap is dropped without an exit line, so code
    // that counts entries and exits cannot rely on them matching.
    ball.SetActive(false);
    EXPECT_EQ(Runs(Run(2)), (std::vector<std::string>{"- x2"}));
    // The ball has not moved, but it counts as newly arrived and enters again instead of staying.
    ball.SetActive(true);
    EXPECT_EQ(Run(1)[0], (Journal{"Gate enter Ball"}));
}

class LayerMatrix : public CallbackTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LayerMatrix, DecidesWhetherABodyLandsOrFallsThrough) {
    const bool collide = GetParam();
    // Set before the ground and the ball are placed, and for this pair of layers only.
    engine_.Layers().SetCollide(kEnemy, kGround, collide);
    Watch(Ground());
    SceneObject& ball = Place("Ball", {0, 1, 0}, kEnemy);
    Sphere(ball, 0.5f);
    Body(ball);
    engine_.RunFrames(50);
    if (collide) {
        // Resting at its radius of 0.5 means that the ball landed; below -3 it has fallen more
        // than 4 and met nothing.
        EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
        // RunFrames() does not clear the journal, so it covers all 50 frames: a single line
        // anywhere would show up in either case.
        EXPECT_FALSE(journal.empty());
    } else {
        EXPECT_LT(ball.Position().y, -3.0f);
        EXPECT_TRUE(journal.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(CollideOrNot, LayerMatrix, ::testing::Bool());

}  // namespace
}  // namespace engine::testing
