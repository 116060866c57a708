/*
 * Tests transforms, hierarchy edits and component lookups on live scene objects. Each test builds
 * its own Engine before it creates objects, and no test ticks it, so the effects checked here
 * happen inside the calls themselves. The transform cases form a table: a lambda arranges two new
 * objects, then one shared test body compares the child's world position, forward direction and
 * local position with the expected values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

// Compares by component with an absolute tolerance, because rotating by 90 degrees in floating
// point leaves tiny remainders where the table says 0. The text in what tells apart the three
// checks of one case when one fails.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

struct TransformCase {
    const char* name;
    // Both objects arrive without a parent, so a case that needs the link makes it itself, at the
    // point in the order that it wants to test.
    std::function<void(SceneObject& parent, SceneObject& child)> arrange;
    Vec3 childPosition;
    // A world direction: a child that has no rotation of its own still shows its parent's here.
    Vec3 childForward;
    Vec3 childLocalPosition;
};

class TransformMath : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformMath, WorldAndLocalAgree) {
    Engine engine;
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child");
    GetParam().arrange(parent, child);
    ExpectNear(child.Position(), GetParam().childPosition, "world position");
    ExpectNear(child.Forward(), GetParam().childForward, "forward");
    ExpectNear(child.LocalPosition(), GetParam().childLocalPosition, "local position");
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransformMath,
    ::testing::Values(
        // Euler angles apply z, then x, then y: pitch down 90 then yaw 90 points forward down.
        TransformCase{"yaw turns forward toward right",
                      [](SceneObject&, SceneObject& c) {
                          c.SetLocalEulerAngles({0, 90, 0});
                      },
                      {0, 0, 0},
                      {1, 0, 0},
                      {0, 0, 0}},
        TransformCase{"positive pitch looks down",
                      [](SceneObject&, SceneObject& c) {
                          c.SetLocalEulerAngles({90, 0, 0});
                      },
                      {0, 0, 0},
                      {0, -1, 0},
                      {0, 0, 0}},
        TransformCase{"roll leaves forward",
                      [](SceneObject&, SceneObject& c) {
                          c.SetLocalEulerAngles({0, 0, 90});
                      },
                      {0, 0, 0},
                      {0, 0, 1},
                      {0, 0, 0}},
        TransformCase{"pitch then yaw",
                      [](SceneObject&, SceneObject& c) {
                          // The pitch tilts forward from (0, 0, 1) to (0, -0.707, 0.707); the yaw
                          // then turns the z part into x and leaves y alone.
                          c.SetLocalEulerAngles({45, 90, 0});
                      },
                      {0, 0, 0},
                      {0.70711f, -0.70711f, 0},
                      {0, 0, 0}},
        TransformCase{"look rotation",
                      [](SceneObject&, SceneObject& c) {
                          c.SetPosition({1, 0, 1});
                          // The target lies at (0, 0, -6) from the object, so forward becomes (0,
                          // 0, -1) once normalised.
                          c.LookAt({1, 0, -5});
                      },
                      {1, 0, 1},
                      {0, 0, -1},
                      {1, 0, 1}},
        TransformCase{"child keeps world when re-parented",
                      [](SceneObject& p, SceneObject& c) {
                          p.SetPosition({10, 0, 0});
                          p.SetLocalEulerAngles({0, 90, 0});
                          c.SetPosition({10, 0, 5});
                          // The true flag keeps the world pose, so the local position must be
                          // worked out. The child is (0, 0, 5) away from the parent, and undoing
                          // the parent's yaw of 90 turns that into (-5, 0, 0).
                          c.SetParent(&p, true);
                      },
                      {10, 0, 5},
                      {0, 0, 1},
                      {-5, 0, 0}},
        TransformCase{"child keeps local when asked",
                      [](SceneObject& p, SceneObject& c) {
                          p.SetPosition({10, 0, 0});
                          p.SetLocalEulerAngles({0, 90, 0});
                          p.SetLocalScale({2, 2, 2});
                          c.SetLocalPosition({0, 0, 1});
                          // The false flag keeps the local values and lets the world pose change.
                          // Local (0, 0, 1) is scaled to (0, 0, 2), yawed to (2, 0, 0) and moved
                          // by the parent's position to (12, 0, 0). Scaling does not lengthen the
                          // forward direction.
                          c.SetParent(&p, false);
                      },
                      {12, 0, 0},
                      {1, 0, 0},
                      {0, 0, 1}},
        TransformCase{"moving the parent carries the child",
                      [](SceneObject& p, SceneObject& c) {
                          c.SetParent(&p);
                          c.SetLocalPosition({0, 1, 0});
                          p.SetPosition({0, 0, 3});
                          // The parent changes after the link is made, so the child's world
                          // position has to follow. The roll takes local (0, 1, 0) to (-1, 0, 0),
                          // and the parent's position adds 3 in z.
                          p.SetLocalEulerAngles({0, 0, 90});
                      },
                      {-1, 0, 3},
                      {0, 0, 1},
                      {0, 1, 0}},
        TransformCase{"back to the root keeps world",
                      [](SceneObject& p, SceneObject& c) {
                          p.SetPosition({0, 2, 0});
                          c.SetParent(&p, false);
                          c.SetLocalPosition({1, 0, 0});
                          // The world position is (0, 2, 0) plus (1, 0, 0). With no parent, local
                          // and world are the same, so the local position must change from (1, 0,
                          // 0) to (1, 2, 0).
                          c.SetParent(nullptr, true);
                      },
                      {1, 2, 0},
                      {0, 0, 1},
                      {1, 2, 0}}),
    CaseName());

// Lists the direct children in sibling order, so one comparison checks both membership and order.
std::vector<std::string> Names(const SceneObject& parent) {
    std::vector<std::string> names;
    for (const SceneObject* child : parent.Children()) {
        names.push_back(child->Name());
    }
    return names;
}

TEST(HierarchyTest, SiblingMovesAndChildLookup) {
    Engine engine;
    SceneObject& root = SceneObject::Create("root");
    for (const char* name : {"a", "b", "c"}) {
        SceneObject::Create(name, &root);
    }
    SceneObject::Create("leaf", root.FindChild("b"));

    root.FindChild("c")->SetAsFirstSibling();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"c", "a", "b"}));
    root.FindChild("c")->SetAsLastSibling();
    // The move to the end restored a, b, c; putting b at index 0 then shifts a to index 1 and
    // leaves c last.
    root.FindChild("b")->SetSiblingIndex(0);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(root.FindChild("a")->SiblingIndex(), 1u);
    // A slash steps down one level. The lookup of a/leaf below fails because leaf sits under b,
    // and a path does not search other branches.
    EXPECT_EQ(root.FindChild("b/leaf")->Name(), "leaf");
    EXPECT_EQ(root.FindChild("a/leaf"), nullptr);
    EXPECT_EQ(root.FindChild("missing"), nullptr);

    LogCapture log;
    // The new parent is root's own grandchild, which would close a loop in the hierarchy. The call
    // must log an error and leave root where it was.
    root.SetParent(root.FindChild("b/leaf"));
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "child of itself"));
}

class Part : public Component {};

TEST(HierarchyTest, ComponentLookupInParentsAndChildren) {
    Engine engine;
    SceneObject& root = SceneObject::Create("root");
    SceneObject& hidden = SceneObject::Create("hidden", &root);
    SceneObject& grandchild = SceneObject::Create("grandchild", &hidden);
    SceneObject& visible = SceneObject::Create("visible", &root);
    Part& hiddenPart = hidden.AddComponent<Part>();
    Part& visiblePart = visible.AddComponent<Part>();
    // The hidden object comes before the visible one among the siblings, so a search that includes
    // inactive objects meets hiddenPart first, and one that skips them finds only visiblePart. The
    // grandchild becomes inactive too, through its parent.
    hidden.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Part>(), &visiblePart);
    EXPECT_EQ(root.GetComponentInChildren<Part>(true), &hiddenPart);
    EXPECT_EQ(root.GetComponentsInChildren<Part>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Part>(true).size(), 2u);
    EXPECT_EQ(grandchild.GetComponentInParent<Part>(), nullptr);
    EXPECT_EQ(grandchild.GetComponentInParent<Part>(true), &hiddenPart);
    EXPECT_EQ(visiblePart.GetComponent<Part>(), &visiblePart);
}

// A seam that extends another seam, made by a class that extends the other seam's maker: the shared
// seam is a virtual base, which references, lookups and named operations still reach through.
struct NarrowSeam : Component {};
struct WideSeam : virtual NarrowSeam {
    virtual int Width() const = 0;
};
struct NarrowMaker : virtual NarrowSeam {
    int calls = 0;
    void Call() { ++calls; }
};
// Both bases inherit NarrowSeam virtually, so a WideMaker holds one NarrowSeam and one Component.
// C++ does not allow a static_cast from a virtual base down to a derived class, so code that goes
// from Component back to these types needs a dynamic_cast.
struct WideMaker : NarrowMaker, WideSeam {
    int Width() const override { return 2; }
};

TEST(HierarchyTest, AComponentReachedThroughAVirtualBaseKeepsItsReferencesLookupsAndOperations) {
    Engine engine;
    SceneObject& object = SceneObject::Create("object");
    WideMaker& made = object.AddComponent<WideMaker>();
    // Call is declared in NarrowMaker, so &WideMaker::Call has a NarrowMaker member pointer type.
    // The explicit template argument names WideMaker as the class instead.
    OperationTable::Of<WideMaker>().Add<WideMaker>("Call", &WideMaker::Call);
    const Ref<WideMaker> maker(made);
    const Ref<NarrowSeam> seam(made);
    EXPECT_EQ(maker.Get(), &made);
    // Starts from a reference to the shared base and must arrive at the same object through its
    // other branch.
    EXPECT_EQ(seam.As<WideSeam>().Get(), &made);
    EXPECT_EQ(object.GetComponent<WideSeam>(), &made);
    EXPECT_TRUE(made.CallOperation("Call"));
    EXPECT_EQ(made.calls, 1);
    Destroy(object);
    // The reference must read null straight after Destroy, with no tick in between.
    EXPECT_EQ(maker.Get(), nullptr);
}

TEST(HierarchyTest, ReparentingUnderAnInactiveParentDisablesAndBack) {
    Engine engine;
    class Counter : public Component {
    public:
        int enables = 0;
        int disables = 0;
        void EnableStep() override { ++enables; }
        void DisableStep() override { ++disables; }
    };
    SceneObject& inactive = SceneObject::Create("inactive");
    inactive.SetActive(false);
    SceneObject& mover = SceneObject::Create("mover");
    // Adding the component to an active object already counts as the first enable. The move under
    // the inactive parent gives the one disable, and the move back to the root gives the second
    // enable.
    Counter& counter = mover.AddComponent<Counter>();
    mover.SetParent(&inactive);
    EXPECT_FALSE(mover.ActiveInHierarchy());
    mover.SetParent(nullptr);
    EXPECT_EQ(counter.enables, 2);
    EXPECT_EQ(counter.disables, 1);
}

}  // namespace
}  // namespace engine::testing
