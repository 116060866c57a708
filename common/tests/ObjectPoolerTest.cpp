/*
 * Runs a table of scripted requests against a pool of coins and compares the whole outcome. Each
 * case gives a template, a cap and a list of steps. The test builds a pool of five, plays the
 * steps, then checks which copies were handed out, their active flags, their sibling order, the
 * final cap and the logged errors. Copies are identified by their place in the pool's list, so the
 * expectations do not depend on the ids the pool gives out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ObjectPooler.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Brackwyn::Common {
namespace {

class Coin : public PoolObjectBase {};

// What a step does. The switch in the test maps each value to a call on the pool, except
// SwitchOff, which deactivates the coin's object directly without telling the pool.
enum class Op { Get, GetOff, GetPastMax, GetById, GetByMissingId, SwitchOff, ResetRange, ResetAll };

struct Step {
    Op op;
    int a = 0;  // GetById and SwitchOff: a copy's place in the list; ResetRange: the start
    int b = 0;  // ResetRange: the count
};

struct PoolCase {
    // Also becomes the test's name, so it must be unique and valid as one.
    const char* name;
    const char* templateId;  // "" for a missing template
    // Set after the pool has made its five copies, so a cap of 3 does not reduce them. Both -1 and
    // 0 let the pool grow.
    int cap;
    std::vector<Step> steps;
    // Holds one entry for each step that requests a copy, in order; steps that only switch copies
    // off add none.
    std::vector<int> handedOut;  // the list place of each copy handed out, -1 for none
    std::string active;          // each copy's own flag, in list order
    // Built from single digits, so a case must stay at ten copies or fewer.
    std::string siblings;        // the copies' order under the parent, by list place
    int finalCap;
    // Compared as a whole list, so an empty one demands that no error was logged.
    std::vector<std::string> errors;
};

void PrintTo(const PoolCase& c, std::ostream* out) {
    *out << c.name;
}

// A copy handed out again moves to the end of its siblings, so the order shows every reuse.
// Five copies of a coin under one parent; each case runs its steps on a fresh pool.
class ObjectPoolerTest : public ::testing::TestWithParam<PoolCase> {
protected:
    ObjectPoolerTest() {
        registry.Add<Coin>();
        content = engine::Content::Load(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "common/tests/pack",
                                        registry, loadErrors);
    }

    // An empty id gives an empty prefab. Any other id must exist in the test pack, since the
    // lookup result is dereferenced.
    engine::Prefab Template(const std::string& id) const {
        if (id.empty()) {
            return {};
        }
        return *content->FindTemplate(id);
    }

    // Turns a returned copy into its place in the list. A null pointer, as from a refused request,
    // gives -1.
    int Place(const ObjectPooler<Coin>& pool, const Coin* coin) const {
        for (std::size_t i = 0; i < pool.PooledObjects.size(); ++i) {
            if (pool.PooledObjects[i].Get() == coin) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Counts up from 0 until no copy has the id: with ids 0 to 4 in use it gives 5.
    static int UnusedId(const ObjectPooler<Coin>& pool) {
        int id = 0;
        while (std::any_of(pool.PooledObjects.begin(), pool.PooledObjects.end(),
                           [id](const engine::Ref<Coin>& coin) { return coin->poolID == id; })) {
            ++id;
        }
        return id;
    }

    // The content is loaded with this registry, after Coin has been added to it.
    engine::TypeRegistry registry;
    std::vector<engine::ContentError> loadErrors;
    std::unique_ptr<engine::Content> content;
    // Declared before parent, whose initializer already creates an object and so needs the engine.
    engine::Engine engine;
    engine::SceneObject& parent = engine::SceneObject::Create("Coins");
};

TEST_P(ObjectPoolerTest, HandsOutCopies) {
    const PoolCase& c = GetParam();
    ASSERT_NE(content, nullptr);
    // Capturing starts before the pool is built, because a bad template is already reported during
    // construction.
    engine::LogCapture log;
    ObjectPooler<Coin> pool(Template(c.templateId), 5, &parent, false);
    pool.MaxPooledObjects = c.cap;
    std::vector<int> handedOut;
    for (const Step& step : c.steps) {
        // Resolved only by the steps that use it: with a missing template the list is empty and
        // at(0) would throw.
        const auto copy = [&pool, &step] {
            return pool.PooledObjects.at(static_cast<std::size_t>(step.a)).Get();
        };
        switch (step.op) {
            case Op::Get:
                handedOut.push_back(Place(pool, pool.GetObject()));
                break;
            case Op::GetOff:
                // A reused copy is switched on, but a new one keeps the template's state. The
                // sixth copy of SleepingCoin stays off, so the Get that follows hands out place 5
                // again.
                handedOut.push_back(Place(pool, pool.GetObjectOff()));
                break;
            case Op::GetPastMax:
                // Adds a copy where GetObject would hand out copy 0 again, and raises the cap by
                // ten, from 3 to 13.
                handedOut.push_back(Place(pool, pool.GetObjectPastMax()));
                break;
            case Op::GetById:
                // The case gives a place, and the id is read from the copy found there.
                handedOut.push_back(Place(pool, pool.GetObjectById(copy()->poolID)));
                break;
            case Op::GetByMissingId:
                handedOut.push_back(Place(pool, pool.GetObjectById(UnusedId(pool))));
                break;
            case Op::SwitchOff:
                copy()->Owner().SetActive(false);
                break;
            case Op::ResetRange:
                // The range is checked against the number of active copies, not the list size:
                // with three of five on, start 0 and count 4 is refused. A negative start or count
                // is refused too.
                pool.ResetRange(step.a, step.b);
                break;
            case Op::ResetAll:
                pool.ResetAllPooledObjects();
                break;
        }
    }

    EXPECT_EQ(handedOut, c.handedOut);
    std::string active;
    std::string siblings;
    for (const engine::Ref<Coin>& coin : pool.PooledObjects) {
        active += coin->Owner().ActiveSelf() ? '1' : '0';
        EXPECT_EQ(coin->Owner().Name(), std::to_string(coin->poolID));
        EXPECT_EQ(coin->Owner().Parent(), &parent);
    }
    for (const engine::SceneObject* child : parent.Children()) {
        siblings += std::to_string(Place(pool, child->GetComponent<Coin>()));
    }
    EXPECT_EQ(active, c.active);
    EXPECT_EQ(siblings, c.siblings);
    EXPECT_EQ(pool.ActiveCount(), static_cast<int>(std::count(active.begin(), active.end(), '1')));
    EXPECT_EQ(pool.IsAnyActive(), active.find('1') != std::string::npos);
    EXPECT_EQ(pool.MaxPooledObjects, c.finalCap);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), c.errors);
}

constexpr const char* kOutOfRange = "[ObjectPooler]::ResetRange : Index out of range.";

// The sibling orders can be traced by hand. Five Gets turn 01234 back into itself, as each copy
// moves last in turn. In the cap case, reusing the freed copy 0 then gives 12340; the next Get
// finds none free, hands out copy 0 again and moves it first, back to 01234. Handing out by id
// moves nothing. A missing template logs one error at construction and one for each of the three
// requests, four in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectPoolerTest,
    ::testing::Values(
        PoolCase{"MadeInactiveWithIdNames", "Coin", -1, {}, {}, "00000", "01234", -1, {}},
        PoolCase{"PreMadeCopiesFirstThenGrowth",
                 "Coin",
                 -1,
                 {{Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}},
                 {0, 1, 2, 3, 4, 5},
                 "111111",
                 "012345",
                 -1,
                 {}},
        PoolCase{"ReusesTheFirstFreeCopyAndMovesItLast",
                 "Coin",
                 -1,
                 {{Op::Get},
                  {Op::Get},
                  {Op::Get},
                  {Op::Get},
                  {Op::Get},
                  {Op::SwitchOff, 3},
                  {Op::SwitchOff, 2},
                  {Op::Get}},
                 {0, 1, 2, 3, 4, 2},
                 "11101",
                 "01342",
                 -1,
                 {}},
        PoolCase{
            "AtTheCapCopyZeroIsHandedOutAgainAndMovedFirst",
            "Coin",
            3,
            {{Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}, {Op::SwitchOff, 0}, {Op::Get}, {Op::Get}},
            {0, 1, 2, 3, 4, 0, 0},
            "11111",
            "01234",
            3,
            {}},
        PoolCase{"PastTheCapGrowsItByTen",
                 "Coin",
                 3,
                 {{Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}, {Op::GetPastMax}},
                 {0, 1, 2, 3, 4, 5},
                 "111111",
                 "012345",
                 13,
                 {}},
        PoolCase{"CapZeroIsNoCap",
                 "Coin",
                 0,
                 {{Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}, {Op::Get}},
                 {0, 1, 2, 3, 4, 5},
                 "111111",
                 "012345",
                 0,
                 {}},
        PoolCase{
            "NewCopiesOfGetObjectOffKeepTheTemplatesState",
            "SleepingCoin",
            -1,
            {{Op::GetOff}, {Op::GetOff}, {Op::GetOff}, {Op::GetOff}, {Op::GetOff}, {Op::GetOff}, {Op::Get}},
            {0, 1, 2, 3, 4, 5, 5},
            "111111",
            "012345",
            -1,
            {}},
        PoolCase{"ResetRangeSwitchesOffListPlacesWithinTheActiveCount",
                 "Coin",
                 -1,
                 {{Op::Get},
                  {Op::Get},
                  {Op::Get},
                  {Op::Get},
                  {Op::SwitchOff, 1},
                  {Op::ResetRange, 0, 0},
                  {Op::ResetRange, 1, 2}},
                 {0, 1, 2, 3},
                 "10010",
                 "40123",
                 -1,
                 {}},
        PoolCase{"ResetRangeOutOfBoundsChangesNothing",
                 "Coin",
                 -1,
                 {{Op::Get},
                  {Op::Get},
                  {Op::Get},
                  {Op::ResetRange, -1, 1},
                  {Op::ResetRange, 0, 4},
                  {Op::ResetRange, 2, -1}},
                 {0, 1, 2},
                 "11100",
                 "34012",
                 -1,
                 {kOutOfRange, kOutOfRange, kOutOfRange}},
        PoolCase{"ResetAllFreesEveryCopy",
                 "Coin",
                 -1,
                 {{Op::Get}, {Op::Get}, {Op::ResetAll}, {Op::Get}},
                 {0, 1, 0},
                 "10000",
                 "23410",
                 -1,
                 {}},
        PoolCase{"ByIdSwitchesOnTheCopyWithThatId",
                 "Coin",
                 -1,
                 {{Op::GetById, 3}, {Op::GetByMissingId}},
                 {3, -1},
                 "00010",
                 "01234",
                 -1,
                 {}},
        PoolCase{"MissingTemplateIsNamedAtEveryRequest",
                 "",
                 -1,
                 {{Op::Get}, {Op::GetOff}, {Op::GetPastMax}},
                 {-1, -1, -1},
                 "",
                 "",
                 -1,
                 {"Pooled Object CAN NOT BE NULL!!", "Invalid Pooled Object", "Invalid Pooled Object",
                  "Invalid Pooled Object"}},
        PoolCase{"TemplateWithoutThePooledComponentMakesNothing",
                 "Plain",
                 -1,
                 {{Op::Get}},
                 {-1},
                 "",
                 "",
                 -1,
                 {"The pooled object 'Plain' has no component of the pool's type on its root",
                  "The pooled object 'Plain' has no component of the pool's type on its root"}}),
    [](const ::testing::TestParamInfo<PoolCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Brackwyn::Common
