// Run once under ThreadSanitizer: cmake --preset tsan -B build/<name>-tsan, then common_tests.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "common/MainThreadDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Brackwyn::Common {
namespace {

// Gives each test an engine and a dispatcher, and records what the posted actions did. The engine
// is a member, so it exists before the constructor body calls Init, and it is still there for the
// destructor's last frame, where leftover actions may write to the fixture.
class MainThreadDispatcherTest : public ::testing::Test {
protected:
    MainThreadDispatcherTest() { MainThreadDispatcher::Init(); }
    // The queue is process-wide: leave nothing in it for the next test.
    ~MainThreadDispatcherTest() override { engine.Tick(); }

    // Posts an action that notes `label` and whether it ran on the main thread.
    void Post(std::string label) {
        // The action holds a pointer to the fixture, so it must run while the fixture lives. The
        // label is copied, as the caller's string may be gone by then.
        MainThreadDispatcher::Invoke([this, label] {
            ran.push_back(label);
            offMainThread += std::this_thread::get_id() == mainThread ? 0 : 1;
        });
    }

    engine::Engine engine;
    // Taken on the thread that builds the fixture, which is also the one that ticks the engine.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> ran;  // written on the main thread only
    int offMainThread = 0;
};

TEST_F(MainThreadDispatcherTest, InitMakesOnePersistentDispatcher) {
    MainThreadDispatcher::Init();
    ASSERT_EQ(engine.FindAllActive<MainThreadDispatcher>().size(), 1u);
    const MainThreadDispatcher& dispatcher = MainThreadDispatcher::Instance();
    EXPECT_EQ(dispatcher.Owner().Name(), "[MainThreadDispatcher]");
    EXPECT_EQ(&dispatcher.Owner().OwnerScene(), &engine.KeptScene());
}

TEST_F(MainThreadDispatcherTest, PostsFromABackgroundThreadRunInOrderInTheNextFrame) {
    // Joining before the frame puts every post in the queue first. The null action at the end must
    // leave no trace in the order.
    std::thread([this] {
        Post("a");
        Post("b");
        Post("c");
        MainThreadDispatcher::Invoke(nullptr);
    }).join();
    EXPECT_TRUE(ran.empty());
    engine.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(offMainThread, 0);
}

TEST_F(MainThreadDispatcherTest, PostsFromFourThreadsRunOnTheMainThreadInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPosts; ++i) {
                Post(std::to_string(t) + ":" + std::to_string(i));
            }
        });
    }
    // Frames drain while the threads post.
    const bool all = engine.RunUntil([this] { return ran.size() == kThreads * kPosts; }, 100000);
    // Joined before the fatal assertion, because returning with a joinable thread would end the
    // process through std::terminate.
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(all);
    EXPECT_EQ(offMainThread, 0);
    std::vector<int> next(kThreads, 0);
    for (const std::string& label : ran) {
        // "2:17" is thread 2, post 17. The first character picks the counter, so thread numbers
        // must stay single digits, and the text after the colon must equal that counter before it
        // goes up.
        const int thread = label[0] - '0';
        EXPECT_EQ(label.substr(2), std::to_string(next[static_cast<std::size_t>(thread)]++)) << label;
    }
}

TEST_F(MainThreadDispatcherTest, APostDuringTheDrainRunsInTheSameDrainAfterThoseQueued) {
    // The queue starts as this action and "second". The nested post joins behind them, and the
    // single frame must still run all three.
    MainThreadDispatcher::Invoke([this] {
        ran.push_back("first");
        Post("posted while draining");
    });
    Post("second");
    engine.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted while draining"}));
}

TEST_F(MainThreadDispatcherTest, AFailingActionIsLoggedAndTheDrainGoesOn) {
    engine::LogCapture log;
    MainThreadDispatcher::Invoke([] { throw std::runtime_error("reply was cut off"); });
    MainThreadDispatcher::Enqueue(std::function<void()>());
    Post("after");
    engine.Tick();
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "reply was cut off"));
    // One error for the exception and one for the empty function.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
}

TEST_F(MainThreadDispatcherTest, PostsSurviveASceneChange) {
    Post("before the change");
    engine::Scene& next = engine.CreateScene("GameScene");
    const std::vector<engine::Scene*> loaded = engine.LoadedScenes();
    // The new scene becomes active before the first loaded one goes, while a post is still
    // waiting.
    engine.SetActiveScene(next);
    engine.UnloadScene(*loaded.front());
    engine.Tick();
    Post("after the change");
    engine.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"before the change", "after the change"}));
}

// Notes the frame number on both sides of one wait. The vector is held by reference, so it must
// outlive the sequence.
engine::Sequence CountFrames(std::vector<std::int64_t>& frames) {
    frames.push_back(engine::Time::FrameCount());
    co_await engine::NextFrame();
    frames.push_back(engine::Time::FrameCount());
}

TEST_F(MainThreadDispatcherTest, APostedSequenceStartsInTheDrainAndGoesOnLater) {
    std::vector<std::int64_t> frames;
    MainThreadDispatcher::Enqueue(CountFrames(frames));
    engine.RunFrames(3);
    // The drain in frame 1 runs the sequence up to its wait and frame 2 finishes it; the third
    // frame adds nothing.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(MainThreadDispatcherTest, InitOffTheMainThreadIsRefused) {
    engine::LogCapture log;
    std::thread([] { MainThreadDispatcher::Init(); }).join();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "must be called on the main thread"));
}

}  // namespace
}  // namespace Brackwyn::Common
