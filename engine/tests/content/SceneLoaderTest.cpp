/*
 * Checks scene changes by build index, at once with LoadScene and over frames with LoadSceneAsync.
 * A change takes down the old scene's objects except the kept ones, makes the new scene active and
 * raises sceneLoaded. The fixture notes each such event as name and index, so loaded shows which
 * scenes came and in which order. Asynchronous loads move on when the engine ticks, and the tests
 * tick before they count destroy steps.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/tests/content/TestTypes.h"

namespace engine::testing {
namespace {

// Counts its destroy steps, to show what a scene change takes down.
class Keeper : public Component {
public:
    void DestroyStep() override { ++destroyed; }
    // Shared by all Keepers in the process and so by all tests, which is why the fixture sets it
    // back to 0 each time.
    static inline int destroyed = 0;
};

class SceneLoaderTest : public TestPack {
protected:
    SceneLoaderTest() {
        Keeper::destroyed = 0;
        // Subscribed before a test body can load a scene, so the very first load is noted too.
        loader.sceneLoaded.Add(this, &SceneLoaderTest::OnSceneLoaded);
    }
    void OnSceneLoaded(Scene& scene) {
        loaded.push_back(scene.Name() + " " + std::to_string(scene.BuildIndex()));
    }

    SceneLoader& loader = SceneLoader::Get();
    std::vector<std::string> loaded;
};

TEST_F(SceneLoaderTest, LoadsASceneByIndexAsTheActiveScene) {
    ASSERT_NE(content, nullptr) << Errors();
    EXPECT_EQ(loader.SceneCount(), 3);
    EXPECT_EQ(loader.SceneName(1), "Arena");
    // One past the last index, 2, and the answer is an empty name.
    EXPECT_EQ(loader.SceneName(3), "");

    Scene* arena = loader.LoadScene(1);
    ASSERT_NE(arena, nullptr);
    // Already active when LoadScene returns, with no tick in between.
    EXPECT_EQ(&engine.ActiveScene(), arena);
    EXPECT_EQ(engine.ActiveScene().Name(), "Arena");
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);
    ASSERT_EQ(arena->Roots().size(), 3u);
    EXPECT_EQ(arena->Roots()[2]->Name(), "Boss");
    EXPECT_NE(arena->Roots()[2]->GetComponent<Tank>(), nullptr);
    // The scene's references, and the objects woke before the event.
    EXPECT_EQ(Journal().front(), "load ground");
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "wake ground sees Point"), Journal().end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Arena 1"}));
}

TEST_F(SceneLoaderTest, AnIndexOutsideTheBuildListLoadsNothing) {
    ASSERT_NE(content, nullptr) << Errors();
    LogCapture log;
    // Three scenes have the indices 0 to 2, so 3 is the first one too high and -1 the first too
    // low. Neither call raises sceneLoaded.
    EXPECT_EQ(loader.LoadScene(3), nullptr);
    EXPECT_EQ(loader.LoadSceneAsync(-1), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 3"));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneLoaderTest, AnAsynchronousLoadReportsProgressAndCompletesOnALaterFrame) {
    ASSERT_NE(content, nullptr) << Errors();
    loader.LoadScene(0);
    int completions = 0;
    const std::shared_ptr<SceneLoadOperation> load = loader.LoadSceneAsync(2);
    ASSERT_NE(load, nullptr);
    load->completed.Add([&completions] { ++completions; });
    // Holds the load back before activation: during the three frames below progress stops at 0.9
    // and the old scene stays active.
    load->SetAllowActivation(false);
    EXPECT_EQ(load->Progress(), 0.0f);

    engine.RunFrames(3);
    EXPECT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(engine.ActiveScene().Name(), "Empty");

    load->SetAllowActivation(true);
    // The first tick after the release brings activation, progress 1 and the completed event
    // together.
    engine.Tick();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.ActiveScene().Name(), "Garage");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty 0", "Garage 2"}));
}

TEST_F(SceneLoaderTest, AsynchronousLoadsFollowEachOtherInOrder) {
    ASSERT_NE(content, nullptr) << Errors();
    const auto first = loader.LoadSceneAsync(1);
    const auto second = loader.LoadSceneAsync(2);
    // One tick finishes one load. The second request waits its turn although both were made in the
    // same frame.
    engine.Tick();
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    engine.Tick();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Arena 1", "Garage 2"}));
}

TEST_F(SceneLoaderTest, ASceneChangeDestroysExactlyTheObjectsNotKept) {
    ASSERT_NE(content, nullptr) << Errors();
    Scene& arena = *loader.LoadScene(1);
    // Taken before a root is kept, since keeping one removes it from Roots() and moves the later
    // ones forward. A Ref turns false once its object is gone.
    const Ref<SceneObject> muzzle = *arena.Roots()[2]->FindChild("Body/Gun/Barrel/Muzzle");
    SceneObject& made = SceneObject::Create("made at run time");
    made.AddComponent<Keeper>();
    SceneObject& kept = *arena.Roots()[0];
    kept.AddComponent<Keeper>();
    kept.KeepAcrossLoads();
    std::vector<Ref<SceneObject>> arenaObjects;
    // Runs after KeepAcrossLoads, so the kept object is not in the list. Otherwise the check below
    // would report it as a survivor.
    for (SceneObject* root : arena.Roots()) {
        arenaObjects.emplace_back(root);
    }
    engine.Tick();

    loader.LoadScene(2);
    EXPECT_TRUE(kept.ActiveInHierarchy());
    // made is a plain reference, which unlike a Ref cannot tell that its object is gone, so it is
    // read before the next tick.
    EXPECT_FALSE(made.ActiveInHierarchy() || muzzle);
    for (const Ref<SceneObject>& object : arenaObjects) {
        EXPECT_FALSE(object) << "an object of the arena survived";
    }
    engine.Tick();
    // There are two Keepers, on made and on kept, and only the one on made may have run its
    // destroy step.
    EXPECT_EQ(Keeper::destroyed, 1);
    // The kept object and the garage's one object.
    EXPECT_EQ(engine.ObjectCount(), 2u);
}

TEST_F(SceneLoaderTest, AKeptObjectSurvivesTwoSceneChanges) {
    ASSERT_NE(content, nullptr) << Errors();
    loader.LoadScene(0);
    SceneObject& kept = SceneObject::Create("kept");
    kept.AddComponent<Keeper>();
    kept.KeepAcrossLoads();
    const Ref<SceneObject> handle = kept;
    loader.LoadScene(1);
    engine.Tick();
    // The second change goes the asynchronous way, so the object has to outlast both kinds of
    // load.
    const auto load = loader.LoadSceneAsync(2);
    engine.Tick();
    ASSERT_TRUE(load->IsDone());
    // One more frame for any destruction still pending, so that the count of 0 is not read too
    // early.
    engine.Tick();
    EXPECT_TRUE(handle);
    EXPECT_EQ(Keeper::destroyed, 0);
    // Keeping moves the object out of the scene it was made in and into the engine's scene for
    // kept objects, so taking down the active scene does not reach it.
    EXPECT_EQ(&kept.OwnerScene(), &engine.KeptScene());
    EXPECT_EQ(engine.ActiveScene().Name(), "Garage");
}

}  // namespace
}  // namespace engine::testing
