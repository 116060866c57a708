/*
 * Tests behaviour trees from JSON text through loading to ticking. Small helpers splice task nodes
 * into a tree file, a temporary pack holds it, and Content::Load turns it into an asset that a
 * BehaviourTree component runs under an engine with a fixed clock. Scripted tasks return statuses
 * from a list and write their callbacks to one shared journal, which the tests read to see which
 * tasks were entered, ended or reset. Two tables cover the outcomes of composites and decorators
 * and the errors of malformed trees; the tests between them cover aborts, restarts and shared
 * variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ai/AiContent.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/ai/SharedVariable.h"
#include "engine/ai/Task.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tests/content/TestTypes.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

using bt::TaskStatus;

// What the scripted tasks did, in order ("act:start").
std::vector<std::string>& TaskJournal() {
    // One journal serves the whole process, so entries outlive a test until LoadTrees clears them.
    static std::vector<std::string> journal;
    return journal;
}

std::size_t Count(const std::string& entry) {
    return static_cast<std::size_t>(std::count(TaskJournal().begin(), TaskJournal().end(), entry));
}

// Gives the statuses of its list, one an update since it was entered; the last one holds.
class Scripted : public bt::Action {
public:
    static void Describe(TypeBuilder<Scripted>& type) {
        type.Field("label", &Scripted::label).Field("statuses", &Scripted::statuses);
    }

    std::string label;
    std::vector<TaskStatus> statuses;

    void OnAwake() override { Note("awake"); }
    void OnStart() override {
        // Entering the task again replays its list from the first status, which is what lets a
        // repeater get the same result from each run.
        updates_ = 0;
        Note("start");
    }
    TaskStatus OnUpdate() override {
        // With the list Running, Success the updates give Running, Success, Success and so on, as
        // the index stops at 1. The list must hold at least one status, because size() - 1 wraps
        // around on an empty one.
        const std::size_t index = std::min(updates_++, statuses.size() - 1);
        return statuses[index];
    }
    void OnEnd() override { Note("end"); }
    void OnReset() override { Note("reset"); }

private:
    // The label keeps tasks apart in the shared journal, so tasks whose entries are counted in one
    // tree need different labels.
    void Note(const std::string& what) const { TaskJournal().push_back(label + ":" + what); }

    std::size_t updates_ = 0;
};

// Succeeds while its flag is set.
class Flag : public bt::Conditional {
public:
    static void Describe(TypeBuilder<Flag>& type) { type.Field("set", &Flag::set); }

    bt::SharedField<bt::SharedBool> set{this};

    // The value is read at each update and not kept from OnStart, so a variable changed between
    // frames shows the next time the condition is evaluated.
    TaskStatus OnUpdate() override { return set.Get() ? TaskStatus::Success : TaskStatus::Failure; }
};

void RegisterTreeTestContent(TypeRegistry& registry) {
    // The function passes itself as the library's identity; when the registry answers false, none
    // of the registrations below run.
    if (!registry.AddLibrary(RegisterTreeTestContent)) {
        return;
    }
    RegisterAiContent(registry);
    // The JSON built below names these types in its "task" entries, so renaming either class means
    // changing those strings too.
    bt::AddTreeType<Scripted>(registry);
    bt::AddTreeType<Flag>(registry);
}

constexpr const char* kSettings =
    R"({"layers": {"Default": 0}, "collisionMatrix": {"ignore": []}, "scenes": []})";

// Both arguments are spliced in as raw JSON, unquoted and unchecked. That lets the table of bad
// trees pass faulty nodes through the same helper.
std::string TreeFile(const std::string& root, const std::string& variables = "[]") {
    return R"({"type": "BehaviourTreeAsset", "fields": {"variables": )" + variables + R"(, "root": )" + root +
           "}}";
}

// The label is quoted here, but the statuses must arrive already quoted and separated by commas:
// Act("a", R"("Running", "Success")") yields "statuses": ["Running", "Success"].
std::string Act(const std::string& label, const std::string& statuses) {
    return R"({"task": "Scripted", "fields": {"label": ")" + label + R"(", "statuses": [)" + statuses + "]}}";
}

// Go is declared false, so a branch guarded by kGo stays shut until a test calls SetGo.
const std::string kGoVariable = R"([{"name": "Go", "type": "SharedBool", "fields": {"Value": false}}])";
const std::string kGo = R"({"task": "Flag", "fields": {"set": {"variable": "Go"}}})";

class BehaviourTreeTest : public ::testing::Test {
protected:
    // Loads a pack whose assets/Trees/<name>.json are `trees`.
    void LoadTrees(const std::vector<std::pair<std::string, std::string>>& trees) {
        pack_.Write("settings.json", kSettings);
        for (const auto& [name, text] : trees) {
            pack_.Write("assets/Trees/" + name + ".json", text);
        }
        // The task types must be registered before the load, which resolves the names in the tree
        // files against this registry.
        RegisterTreeTestContent(registry_);
        content_ = Content::Load(pack_.Root(), registry_, errors_);
        ASSERT_NE(content_, nullptr) << (errors_.empty() ? "" : errors_.front().ToString());
        // Clearing comes last, so that entries from earlier tests or from the load itself do not
        // count in this one.
        TaskJournal().clear();
    }

    // The tree is returned without being enabled, which leaves the caller room to set variables
    // before the first run. The name must be one given to LoadTrees.
    bt::BehaviourTree& Tree(const std::string& name) {
        SceneObject& object = SceneObject::Create("Opponent");
        bt::BehaviourTree& tree = object.AddComponent<bt::BehaviourTree>();
        tree.SetTree(content_->FindAsset<bt::BehaviourTreeAsset>("Trees/" + name));
        return tree;
    }

    static void SetGo(bt::BehaviourTree& tree, bool go) { tree.SetVariable("Go", bt::SharedBool(go)); }

    TemporaryPack pack_;
    TypeRegistry registry_;
    std::vector<ContentError> errors_;
    std::unique_ptr<Content> content_;
    // Declared last and so destroyed first: the engine's objects go while the content whose trees
    // they were given still exists.
    Engine engine_{std::make_unique<FixedClock>(0.02)};
};

struct OutcomeCase {
    std::string name;
    std::string root;
    // The length of this list also sets how many frames the case runs.
    std::vector<TaskStatus> perTick;  // the root's status after each frame
    std::vector<std::string> never;   // journal entries that must not appear
};

class Outcomes : public BehaviourTreeTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, FollowTheirChildrensScriptedStatuses) {
    const OutcomeCase& c = GetParam();
    LoadTrees({{"Case", TreeFile(c.root)}});
    bt::BehaviourTree& tree = Tree("Case");
    tree.EnableBehaviour();
    // The status is checked after each frame and not just at the end, so a tree that finishes a
    // frame early or late fails the case.
    for (std::size_t tick = 0; tick < c.perTick.size(); ++tick) {
        engine_.Tick();
        EXPECT_EQ(tree.Status(), c.perTick[tick]) << "after tick " << tick + 1;
    }
    for (const std::string& entry : c.never) {
        EXPECT_EQ(Count(entry), 0u) << entry;
    }
}

constexpr TaskStatus F = TaskStatus::Failure;
constexpr TaskStatus S = TaskStatus::Success;
constexpr TaskStatus R = TaskStatus::Running;

// Children are JSON texts made by Act or by Parent itself, so calls nest to build deeper trees.
// Like the children, the fields are inserted as raw JSON and must form an object.
std::string Parent(const std::string& task, const std::vector<std::string>& children,
                   const std::string& fields = "{}") {
    std::string list;
    for (const std::string& child : children) {
        // The separator goes before each child except the first, so two children a and b become
        // "a, b" without a trailing comma, which JSON does not allow.
        list += (list.empty() ? "" : ", ") + child;
    }
    return R"({"task": ")" + task + R"(", "fields": )" + fields + R"(, "children": [)" + list + "]}";
}

// Expected statuses also fix the timing. Two succeeding children give {S}, so a sequence moves
// through finished children within one tick. With a first child of Running, Success the result is
// {R, S}: the second child starts and finishes in the tick in which the first succeeds. A repeater
// instead spends a tick on each run, so a count of 3 gives {R, R, S}. The endless repeater is
// sampled for four ticks.
INSTANTIATE_TEST_SUITE_P(
    CompositesAndDecorators, Outcomes,
    ::testing::Values(
        OutcomeCase{"a sequence succeeds when every child does",
                    Parent("Sequence", {Act("a", R"("Success")"), Act("b", R"("Success")")}),
                    {S},
                    {}},
        OutcomeCase{"a sequence fails at its first failure and enters no more",
                    Parent("Sequence", {Act("a", R"("Failure")"), Act("b", R"("Success")")}),
                    {F},
                    {"b:start"}},
        OutcomeCase{"a sequence runs while a child runs",
                    Parent("Sequence", {Act("a", R"("Running", "Success")"), Act("b", R"("Success")")}),
                    {R, S},
                    {}},
        OutcomeCase{"a selector succeeds with its first success",
                    Parent("Selector",
                           {Act("a", R"("Failure")"), Act("b", R"("Success")"), Act("c", R"("Success")")}),
                    {S},
                    {"c:start"}},
        OutcomeCase{"a selector fails when every child fails",
                    Parent("Selector", {Act("a", R"("Failure")"), Act("b", R"("Running", "Failure")")}),
                    {R, F},
                    {}},
        OutcomeCase{"an inverter turns success into failure",
                    Parent("Inverter", {Act("a", R"("Success")")}),
                    {F},
                    {}},
        OutcomeCase{"an inverter turns failure into success and passes running on",
                    Parent("Inverter", {Act("a", R"("Running", "Failure")")}),
                    {R, S},
                    {}},
        OutcomeCase{"a repeater runs its child count times, one run a tick",
                    Parent("Repeater", {Act("a", R"("Success")")}, R"({"count": 3})"),
                    {R, R, S},
                    {}},
        OutcomeCase{"a repeater that ends on failure gives the failure",
                    Parent("Repeater", {Act("a", R"("Failure")")},
                           R"({"repeatForever": true, "endOnFailure": true})"),
                    {F},
                    {}},
        OutcomeCase{"a repeater for ever never finishes",
                    Parent("Repeater", {Act("a", R"("Failure")")}, R"({"repeatForever": true})"),
                    {R, R, R, R},
                    {}}),
    CaseName{});

TEST_F(BehaviourTreeTest, AConditionOfAHigherBranchCutsARunningActionOfALowerOne) {
    // The sequence is the selector's first child and so ranks above "low". Its abort type lets its
    // condition interrupt that lower branch while the branch runs.
    const std::string high =
        Parent("Sequence", {kGo, Act("high", R"("Running")")}, R"({"abortType": "LowerPriority"})");
    const std::string root = Parent("Repeater", {Parent("Selector", {high, Act("low", R"("Running")")})},
                                    R"({"repeatForever": true})");
    LoadTrees({{"Abort", TreeFile(root, kGoVariable)}});
    bt::BehaviourTree& tree = Tree("Abort");
    tree.EnableBehaviour();
    // Go is false, so the selector falls through to "low". One start over three frames shows that
    // it keeps running and is not entered anew each frame.
    engine_.RunFrames(3);
    EXPECT_EQ(Count("low:start"), 1u);
    EXPECT_EQ(Count("high:start"), 0u);

    SetGo(tree, true);
    // A single tick must both end "low" and start "high". The root is Running before and after the
    // switch, so the journal is what tells the two branches apart.
    engine_.Tick();
    EXPECT_EQ(Count("low:end"), 1u) << "the lower branch is cut";
    EXPECT_EQ(Count("high:start"), 1u);
    EXPECT_EQ(tree.Status(), TaskStatus::Running);
}

TEST_F(BehaviourTreeTest, ASelfAbortEndsItsOwnRunningChildWhenItsConditionChanges) {
    const std::string root =
        Parent("Sequence", {kGo, Act("act", R"("Running")")}, R"({"abortType": "Self"})");
    LoadTrees({{"Self", TreeFile(root, kGoVariable)}});
    bt::BehaviourTree& tree = Tree("Self");
    // Set before the tree is enabled, since the declared value false would fail the sequence on
    // its first tick.
    SetGo(tree, true);
    tree.EnableBehaviour();
    engine_.RunFrames(2);
    EXPECT_EQ(tree.Status(), TaskStatus::Running);

    SetGo(tree, false);
    // The action itself would run for ever; the changed condition ends it. No repeater sits above
    // the sequence, so its failure finishes the whole tree.
    engine_.Tick();
    EXPECT_EQ(Count("act:end"), 1u);
    EXPECT_EQ(tree.Status(), TaskStatus::Failure);
    EXPECT_FALSE(tree.IsRunning());
}

TEST_F(BehaviourTreeTest, EnablingARunningTreeStartsItAnewAndWakesItOnlyOncePerLoadedTree) {
    LoadTrees({{"One", TreeFile(Act("act", R"("Running")"))}, {"Two", TreeFile(Act("two", R"("Running")"))}});
    bt::BehaviourTree& tree = Tree("One");
    tree.EnableBehaviour();
    engine_.RunFrames(2);
    // The tree is still running here, so this call has to end the old run before the new one
    // starts. The journal is compared whole and in order: awake appears once although the tree was
    // enabled twice, and reset comes between end and the second start.
    tree.EnableBehaviour();
    engine_.Tick();
    EXPECT_EQ(TaskJournal(),
              (std::vector<std::string>{"act:awake", "act:start", "act:end", "act:reset", "act:start"}));

    // Clearing here makes the next comparison cover just the change of tree. The old action is
    // ended but not reset, and the new tree's action is awakened because it has not run before.
    TaskJournal().clear();
    tree.SetTree(content_->FindAsset<bt::BehaviourTreeAsset>("Trees/Two"));
    tree.EnableBehaviour();
    engine_.Tick();
    EXPECT_EQ(TaskJournal(), (std::vector<std::string>{"act:end", "two:awake", "two:start"}));

    TaskJournal().clear();
    Engine::Get().Destroy(tree.Owner());
    // The journal is read after a tick, so the test does not depend on whether Destroy ends the
    // task at once or during the frame.
    engine_.Tick();
    EXPECT_EQ(TaskJournal(), (std::vector<std::string>{"two:end"})) << "a destroyed tree ends its tasks";
}

TEST_F(BehaviourTreeTest, AVariableSetByNameIsSharedByEveryFieldBoundToIt) {
    // Two separate conditions are bound to the same variable. If the value reached one of them
    // alone, the other would fail the sequence and "act" would not start.
    const std::string root = Parent("Sequence", {kGo, kGo, Act("act", R"("Running")")});
    LoadTrees({{"Shared", TreeFile(root, kGoVariable)}});
    bt::BehaviourTree& tree = Tree("Shared");
    tree.EnableBehaviour();
    engine_.Tick();
    EXPECT_EQ(tree.Status(), TaskStatus::Failure) << "the declared value holds until it is set";

    SetGo(tree, true);
    // The first run ended in failure, so the tree has to be enabled again. This also shows that a
    // value set by name survives the restart.
    tree.EnableBehaviour();
    engine_.Tick();
    EXPECT_EQ(tree.Status(), TaskStatus::Running);
    // A count of one over both runs confirms that the first run stopped at the conditions.
    EXPECT_EQ(Count("act:start"), 1u);
}

struct BadTree {
    std::string name;
    std::string text;
    std::string message;  // a part of what the error says
};

// No fixture is needed, because loading is expected to fail and no tree ever runs.
class BadTrees : public ::testing::TestWithParam<BadTree> {};

TEST_P(BadTrees, FailToLoadNamingTheFileAndTheNode) {
    const BadTree& c = GetParam();
    TemporaryPack pack;
    pack.Write("settings.json", kSettings);
    pack.Write("assets/Trees/Bad.json", c.text);
    TypeRegistry registry;
    RegisterTreeTestContent(registry);
    std::vector<ContentError> errors;
    EXPECT_EQ(Content::Load(pack.Root(), registry, errors), nullptr);
    // All errors are gathered into one text so that a failed expectation shows what the loader
    // really reported.
    std::string all;
    for (const ContentError& error : errors) {
        all += "\n  " + error.ToString();
    }
    // One and the same error must carry both the file and the message; further errors beside it
    // are accepted.
    const bool named = std::any_of(errors.begin(), errors.end(), [&c](const ContentError& error) {
        return error.file == "assets/Trees/Bad.json" && error.ToString().find(c.message) != std::string::npos;
    });
    EXPECT_TRUE(named) << "expected ..." << c.message << "...; got" << all;
}

// A valid leaf, so that a case using it fails for the fault it is about and not for its child.
const std::string kRunning = Act("a", R"("Running")");

// Expected messages locate a node by its path from the root: Parent puts the unknown task at index
// 0, hence root.children[0].task. A node with a name is also quoted by it, as "Hunt" is. The
// undeclared variable case relies on TreeFile's default of an empty variable list.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTrees,
    ::testing::Values(
        BadTree{"an unknown task", TreeFile(Parent("Sequence", {R"({"task": "Teleport"})"})),
                "root.children[0].task: unknown task type \"Teleport\""},
        BadTree{"a sequence without children", TreeFile(R"({"task": "Sequence", "name": "Hunt"})"),
                "node \"Hunt\" (Sequence) at root: needs a child at least"},
        BadTree{"a decorator with two children", TreeFile(Parent("Inverter", {kRunning, kRunning})),
                "(Inverter) at root: takes one child"},
        BadTree{"an action with a child",
                TreeFile(R"({"task": "Scripted", "fields": {"statuses": ["Running"]}, "children": [)" +
                         kRunning + "]}"),
                "(Scripted) at root: takes no children"},
        BadTree{"a field the task lacks",
                TreeFile(Parent("Sequence", {R"({"task": "Flag", "fields": {"colour": 1}})"})),
                "root.children[0].fields"},
        BadTree{
            "a field bound to a variable the tree does not declare", TreeFile(Parent("Sequence", {kGo})),
            "(Flag) at root.children[0]: root.children[0].fields.set is bound to \"Go\", which the tree does "
            "not declare"},
        BadTree{"a field bound to a variable of another type",
                TreeFile(Parent("Sequence", {kGo}), R"([{"name": "Go", "type": "SharedFloat"}])"),
                "takes a SharedBool, and \"Go\" is another type"},
        BadTree{"a variable of an unknown type",
                TreeFile(kRunning, R"([{"name": "Go", "type": "SharedColour"}])"),
                "unknown variable type \"SharedColour\""},
        BadTree{"a tree without a root", R"({"type": "BehaviourTreeAsset", "fields": {}})",
                "the tree has no root"}),
    CaseName{});

}  // namespace
}  // namespace engine::testing
