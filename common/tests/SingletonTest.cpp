/*
 * Checks four ways of reaching one shared component across scene changes. Two return a pointer to
 * an instance they find; the other two return a reference and create a named object when they find
 * none. In each pair, one kind goes with its scene and the other can live in the engine's kept
 * scene. The tests unload the old scene, load the next and ask for the instance again.
 */
#include <gtest/gtest.h>

#include "common/Singleton.h"

namespace Brackwyn::Common {
namespace {

class Jukebox : public Instancer<Jukebox> {};
class Profile : public Singleton<Profile> {};
class Courier : public SingletonPersistant<Courier> {};

// Counts the start-up that only the surviving copy may run.
class Statics : public InstancerPersistant<Statics> {
public:
    // Static and so shared by all copies and tests, which is why the fixture sets it back to 0.
    static inline int startups = 0;

    void WakeStep() override {
        // The claim comes first, because the check after it compares this copy with the claimed
        // instance. A copy that lost returns before any start-up work.
        ClaimInstance();
        if (IsDifferentFromInstanceObject()) {
            return;
        }
        ++startups;
    }
    void StartStep() override { ++startups; }
};

// Two scenes, as a menu scene and a match scene: objects go into the active one.
class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() { Statics::startups = 0; }

    engine::Scene& LoadScene(const std::string& name) {
        engine::Scene& scene = engine.CreateScene(name);
        engine.SetActiveScene(scene);
        return scene;
    }
    template <class T>
    T& Place(const std::string& name) {
        return engine::SceneObject::Create(name).AddComponent<T>();
    }

    engine::Engine engine;
    // Calls LoadScene while the fixture is being built, which works because engine is declared
    // above and so already exists.
    engine::Scene& menu = LoadScene("MainMenu");
};

TEST_F(SingletonTest, InstancerOnlyFindsActiveInstancesAndRefillsFromTheNextScene) {
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    Jukebox& hidden = Place<Jukebox>("hidden");
    hidden.Owner().SetActive(false);
    EXPECT_EQ(Jukebox::Instance(), nullptr);

    Jukebox& placed = Place<Jukebox>("jukebox");
    EXPECT_EQ(Jukebox::Instance(), &placed);
    engine.RunFrames(2);
    EXPECT_EQ(Jukebox::Instance(), &placed);

    engine.UnloadScene(menu);
    LoadScene("GameScene");
    // The jukebox went with its scene, so the remembered instance must read as null and not as a
    // stale pointer.
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    Jukebox& next = Place<Jukebox>("jukebox");
    EXPECT_EQ(Jukebox::Instance(), &next);
    EXPECT_EQ(engine.FindAllActive<Jukebox>().size(), 1u);
}

TEST_F(SingletonTest, SingletonCreatesOneNamedInstanceThatDiesWithItsScene) {
    Profile& created = Profile::Instance();
    EXPECT_EQ(created.Owner().Name(), "[Profile]");
    EXPECT_EQ(&created.Owner().OwnerScene(), &menu);
    EXPECT_EQ(&Profile::Instance(), &created);
    EXPECT_EQ(engine.FindAllActive<Profile>().size(), 1u);

    engine.UnloadScene(menu);
    LoadScene("GameScene");
    Profile& fresh = Profile::Instance();
    EXPECT_NE(&fresh, &created);
    EXPECT_EQ(engine.FindAllActive<Profile>().size(), 1u);
}

TEST_F(SingletonTest, SingletonPersistantKeepsWhatItCreatesButNotWhatItFinds) {
    // Found and not created, so it stays in the menu scene and is gone after the unload.
    Courier& found = Place<Courier>("placed courier");
    EXPECT_EQ(&Courier::Instance(), &found);
    engine.UnloadScene(menu);
    engine::Scene& game = LoadScene("GameScene");

    Courier& created = Courier::Instance();
    EXPECT_EQ(created.Owner().Name(), "[Courier]");
    EXPECT_EQ(&created.Owner().OwnerScene(), &engine.KeptScene());
    engine.UnloadScene(game);
    LoadScene("MainMenu");
    engine.Tick();
    EXPECT_EQ(&Courier::Instance(), &created);
}

TEST_F(SingletonTest, InstancerPersistantCopyInAReloadedSceneDestroysItselfAsItWakes) {
    Statics& first = Place<Statics>("statics");
    EXPECT_EQ(Statics::Instance(), &first);
    EXPECT_EQ(&first.Owner().OwnerScene(), &engine.KeptScene());
    engine.Tick();
    EXPECT_EQ(Statics::startups, 2);  // wake and start

    engine.UnloadScene(menu);
    LoadScene("MainMenu");
    Statics& copy = Place<Statics>("statics");
    // Already true when Place returns, so the copy woke and gave way inside AddComponent.
    EXPECT_TRUE(copy.IsDestroyed());
    engine.RunFrames(2);
    // Still the first copy's wake and start; the second copy reached neither count.
    EXPECT_EQ(Statics::startups, 2);
    EXPECT_EQ(Statics::Instance(), &first);
    EXPECT_EQ(engine.FindAllActive<Statics>().size(), 1u);
}

TEST_F(SingletonTest, InstancerPersistantKeepsTheCopyTheLookupFindsFirst) {
    // Both copies are active before either wakes, and the later one in the lookup wakes first.
    engine::SceneObject* laterObject = nullptr;
    Statics* earlier = nullptr;
    {
        engine::ConstructionScope scope;
        laterObject = &engine::SceneObject::Create("later");
        earlier = &engine::SceneObject::Create("earlier").AddComponent<Statics>();
        laterObject->AddComponent<Statics>();
    }
    // The copy on this object wakes first, finds the other one through the lookup and gives way
    // uncounted. The count of 1 is the surviving copy's wake, as no frame has run its start yet.
    EXPECT_TRUE(laterObject->IsDestroyed());
    EXPECT_EQ(Statics::Instance(), earlier);
    EXPECT_EQ(Statics::startups, 1);

    // With the stored instance cleared, the next call has to look it up again.
    Statics::SetInstance(nullptr);
    EXPECT_EQ(Statics::Instance(), earlier);
}

}  // namespace
}  // namespace Brackwyn::Common
