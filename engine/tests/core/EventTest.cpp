/*
 * Checks how an Event calls its handlers: the order of adding, duplicates, removal by object and
 * method, changes made during a raise, copies, and handlers whose component is gone. Most handlers
 * write to one shared journal, so a single comparison shows which ran, in what order and with what
 * argument. The last test needs components that can be destroyed, so it runs an engine and counts
 * hits instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine::testing {
namespace {

struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnHit(int damage) { journal->push_back(name + ":" + std::to_string(damage)); }
    void OnOther(int) { journal->push_back(name + ":other"); }
};

// A plain function carries no object, so it finds the test's journal through this pointer, which
// must be set before the event is raised.
std::vector<std::string>* g_freeJournal = nullptr;
void FreeHandler(int damage) {
    g_freeJournal->push_back("free:" + std::to_string(damage));
}

class EventTest : public ::testing::Test {
protected:
    // Declared before the listeners, which are built with its address.
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    Listener b{&journal, "b"};
    Event<int> onHit;
};

TEST_F(EventTest, EmptyRaiseDoesNothing) {
    onHit.Raise(1);
    EXPECT_TRUE(onHit.Empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, DuplicatesAreCalledTwiceAndRemovedOneAtATimeByIdentity) {
    onHit.Add(&a, &Listener::OnHit);
    onHit.Add(&b, &Listener::OnHit);
    onHit.Add(&a, &Listener::OnHit);
    onHit.Add(&a, &Listener::OnOther);
    onHit.Raise(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:5", "b:5", "a:5", "a:other"}));

    journal.clear();
    onHit.Remove(&a, &Listener::OnHit);    // the latest a:OnHit
    onHit.Remove(&b, &Listener::OnOther);  // never added: nothing happens
    onHit.Raise(6);
    // The order shows that the third entry went and the first stayed: had the earlier a:OnHit been
    // removed, "b:6" would come before "a:6".
    EXPECT_EQ(journal, (std::vector<std::string>{"a:6", "b:6", "a:other"}));
    EXPECT_EQ(onHit.Count(), 3u);
}

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    struct SelfEditing {
        Event<int>* event;
        Listener* late;
        std::vector<std::string>* journal;
        void First(int) {
            journal->push_back("first");
            // Second is the next handler due in this very raise. It still runs, because the raise
            // goes on with the handlers it began with.
            event->Remove(this, &SelfEditing::Second);
            event->Add(late, &Listener::OnHit);
        }
        void Second(int) { journal->push_back("second"); }
    } editor{&onHit, &b, &journal};
    onHit.Add(&editor, &SelfEditing::First);
    onHit.Add(&editor, &SelfEditing::Second);

    onHit.Raise(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    journal.clear();
    onHit.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "b:2"}));
}

// The handlers are changed in place while no raise holds them; a copy holds them too.
TEST_F(EventTest, ACopyKeepsItsHandlersWhenTheOriginalChanges) {
    onHit.Add(&a, &Listener::OnHit);
    const Event<int> copy = onHit;
    onHit.Remove(&a, &Listener::OnHit);
    onHit.Add(&b, &Listener::OnHit);
    copy.Raise(1);
    onHit.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:2"}));
}

TEST_F(EventTest, FreeFunctionsAndAnonymousHandlers) {
    g_freeJournal = &journal;
    onHit.Add(&FreeHandler);
    // The lambda is added without an object or method to name it by. It stays when FreeHandler is
    // removed and goes with Clear.
    onHit.Add(std::function<void(int)>(
        [this](int damage) { journal.push_back("lambda:" + std::to_string(damage)); }));
    onHit.Raise(3);
    onHit.Remove(&FreeHandler);
    onHit.Raise(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"free:3", "lambda:3", "lambda:4"}));
    onHit.Clear();
    EXPECT_TRUE(onHit.Empty());
}

class HitListener : public Component {
public:
    int hits = 0;
    void OnHit(int) { ++hits; }
};

TEST(EventLifetimeTest, HandlersOfDestroyedComponentsAreSkipped) {
    Engine engine;
    Event<int> onHit;
    HitListener& alive = SceneObject::Create("alive").AddComponent<HitListener>();
    SceneObject& doomed = SceneObject::Create("doomed");
    doomed.AddComponent<HitListener>();
    onHit.Add(&alive, &HitListener::OnHit);
    onHit.Add(doomed.GetComponent<HitListener>(), &HitListener::OnHit);
    Destroy(doomed);
    // The event still holds a handler for the freed component, so the raise below must find out
    // that its target is gone before calling it.
    engine.Tick();  // frees it
    onHit.Raise(1);
    EXPECT_EQ(alive.hits, 1);
}

}  // namespace
}  // namespace engine::testing
