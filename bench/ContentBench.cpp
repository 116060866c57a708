// Content costs: loading a pack whose template has 50 objects, building that template, and copying a
// live instance of it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace {

namespace fs = std::filesystem;

// The 50 in the benchmark names and in the item count is written out by hand, so it has to change
// together with these two numbers.
constexpr int kGroups = 7;        // children of the root
constexpr int kGroupMembers = 6;  // children of each group: 1 + 7 + 42 = 50 objects

// Has a field of each of four kinds: a float, an integer, a vector and a reference to another
// object. The reference makes building and copying resolve links between objects besides plain
// values.
class Unit : public engine::Component {
public:
    // These names are the keys under "fields" in the JSON that UnitNode writes, so the two must
    // agree.
    static void Describe(engine::TypeBuilder<Unit>& type) {
        type.Field("speed", &Unit::speed)
            .Field("rank", &Unit::rank)
            .Field("offset", &Unit::offset)
            .Field("leader", &Unit::leader);
    }

    float speed = 0.0f;
    int rank = 0;
    engine::Vec3 offset{0.0f};
    engine::Ref<engine::SceneObject> leader;
};

void RegisterBenchContent(engine::TypeRegistry& registry) {
    registry.Add<Unit>();
}

// Writes one object as JSON, with `children` as an already joined list; an empty string gives
// "[]". The names are inserted without escaping, so they must hold no quotes or backslashes.
std::string UnitNode(const std::string& name, const std::string& leader, int rank,
                     const std::string& children) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [1, 0, 2], "rotation": [0, 45, 0]},
        "components": [{"type": "Unit", "fields": {"speed": 4.5, "rank": )" +
           std::to_string(rank) + R"(, "offset": [1, 2, 3], "leader": ")" + leader + R"("}}],
        "children": [)" +
           children + "]}";
}

// Puts a comma before each node except the first, as JSON allows none at the end: "a" and "b" give
// "a,b", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& nodes) {
    std::string text;
    for (const std::string& node : nodes) {
        if (!text.empty()) {
            text += ',';
        }
        text += node;
    }
    return text;
}

// A pack in a temporary folder with the template "Squad": a root, 7 groups, 6 members in each.
class SquadPack {
public:
    // The process ID in the folder name keeps two runs at the same time apart.
    SquadPack()
        : root_(fs::temp_directory_path() / ("brackwyn-content-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(root_ / "templates");
        std::ofstream(root_ / "settings.json") << "{}";
        std::vector<std::string> groups;
        // The tree is written from the inside out, since a node's text contains that of its
        // children. Members have rank 2 and name their group as leader, groups have rank 1, and
        // the root has rank 0.
        for (int group = 0; group < kGroups; ++group) {
            const std::string groupName = "Group" + std::to_string(group);
            std::vector<std::string> members;
            for (int member = 0; member < kGroupMembers; ++member) {
                members.push_back(UnitNode("Member" + std::to_string(member), groupName, 2, ""));
            }
            groups.push_back(UnitNode(groupName, ".", 1, Joined(members)));
        }
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before Load reads it.
        std::ofstream(root_ / "templates" / "Squad.json") << UnitNode("Squad", ".", 0, Joined(groups));
        RegisterBenchContent(registry);
    }
    ~SquadPack() { fs::remove_all(root_); }

    // The error list is dropped here, which leaves a null result as the sign of a failed load.
    std::unique_ptr<engine::Content> Load() {
        std::vector<engine::ContentError> errors;
        return engine::Content::Load(root_, registry, errors);
    }

    engine::TypeRegistry registry;

private:
    fs::path root_;
};

void LoadPackWithTemplateOf50Objects(benchmark::State& state) {
    SquadPack pack;
    for (auto _ : state) {
        // The content is released at the end of each iteration, so the time covers freeing the
        // pack as well as loading it.
        std::unique_ptr<engine::Content> content = pack.Load();
        benchmark::DoNotOptimize(content.get());
    }
}
BENCHMARK(LoadPackWithTemplateOf50Objects)->Unit(benchmark::kMicrosecond);

// Instantiates the squad from its template, or from a live instance of it when `fromLiveObject`.
void InstantiateSquad(benchmark::State& state, bool fromLiveObject) {
    SquadPack pack;
    const std::unique_ptr<engine::Content> content = pack.Load();
    if (content == nullptr) {
        state.SkipWithError("the bench pack does not load");
        return;
    }
    engine::Engine engine;
    const engine::Template& squad = *content->FindTemplate("Squad");
    // The live squad is built once, before the loop, so the copy benchmark times only the copies
    // made from it.
    const engine::Prefab prefab =
        fromLiveObject ? engine::Prefab(*engine::Instantiate(squad)) : engine::Prefab(squad);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Instantiate(prefab));
    }
    // Reports the rate in objects rather than squads: 1000 iterations count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * 50);
}

void InstantiateTemplateOf50Objects(benchmark::State& state) {
    InstantiateSquad(state, false);
}
BENCHMARK(InstantiateTemplateOf50Objects)->Unit(benchmark::kMicrosecond);

void CopyLiveObjectOf50Objects(benchmark::State& state) {
    InstantiateSquad(state, true);
}
BENCHMARK(CopyLiveObjectOf50Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
