/*
 * Checks the life of a task: a TaskSource ends it with a result, an error or a cancellation, and
 * Task handles see that end and run their continuations. ContinueWith runs them on the thread that
 * ends the task, while ContinueOnMainThread hands them to the poster installed in MainThread. That
 * poster is shared state, so the test that installs one also removes it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <thread>

#include "engine/core/Log.h"
#include "platform/cloud/Task.h"

namespace platform {
namespace {

TEST(TaskTest, ATaskEndsOnceAndRunsItsContinuationsWhereItEnds) {
    TaskSource<int> source;
    const Task<int> task = source.GetTask();
    std::vector<std::string> seen;
    std::thread::id ranOn;
    task.ContinueWith([&](const Task<int>& done) {
        seen.push_back("first " + std::to_string(done.Result()));
        ranOn = std::this_thread::get_id();
    });
    std::thread worker([&source] { EXPECT_TRUE(source.SetResult(7)); });
    // The join puts the worker's writes to `seen` and `ranOn` before the reads below, so they need
    // no lock.
    worker.join();
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // The first end stands: later attempts give false, and the result stays 7.
    EXPECT_FALSE(source.SetError({"late", 1}));
    EXPECT_FALSE(source.SetCanceled());
    // Added after the end: runs at once, here.
    task.ContinueWith(
        [&](const Task<int>& done) { seen.push_back("second " + std::to_string(done.Result())); });
    EXPECT_EQ(seen, (std::vector<std::string>{"first 7", "second 7"}));
    EXPECT_TRUE(task.IsCompleted());

    TaskSource<void> failing;
    failing.SetError({"Permission denied", 401});
    EXPECT_TRUE(failing.GetTask().IsFaulted());
    EXPECT_EQ(failing.GetTask().Error().code, 401);
}

TEST(TaskTest, ATaskWhoseSourcesAreAllGoneEndsCanceled) {
    std::optional<Task<std::string>> task;
    {
        TaskSource<std::string> source;
        task = source.GetTask();
        // Two sources now share the task. Both go at the end of this scope, and the handle outside
        // does not keep the task pending.
        const TaskSource<std::string> copy = source;
        EXPECT_EQ(task->Status(), TaskStatus::Pending);
    }
    EXPECT_TRUE(task->IsCanceled());
}

TEST(TaskTest, ContinuationsReachTheMainThreadThroughTheInstalledPoster) {
    std::deque<std::function<void()>> queue;
    MainThread::SetPoster([&queue](std::function<void()> action) { queue.push_back(std::move(action)); });
    TaskSource<int> source;
    int seen = 0;
    source.GetTask().ContinueOnMainThread([&seen](const Task<int>& done) { seen = done.Result(); });
    source.SetResult(3);
    // The task has ended, but its continuation only waits in the queue until the test runs it.
    EXPECT_EQ(seen, 0);
    ASSERT_EQ(queue.size(), 1u);
    queue.front()();
    EXPECT_EQ(seen, 3);

    // The poster refers to the local queue, so it must not outlive this test. Without a poster,
    // Post reports an error.
    MainThread::SetPoster(nullptr);
    engine::LogCapture log;
    MainThread::Post([] {});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no main-thread poster"));
}

}  // namespace
}  // namespace platform
