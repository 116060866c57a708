#pragma once
// The asynchronous result of a cloud call. A task ends once, in one of three ways: completed with a
// value, faulted with an error (a description and, where the service gives one, a code), or
// canceled. Continuations run on the thread that ends the task (a transport worker, as with the cloud
// SDKs the game was written for), or at once when it has ended already; ContinueOnMainThread hands
// the continuation to the poster the game installs at start-up.
//
// A task whose every source is gone without ending it ends canceled: work dropped by a destroyed
// client never leaves its waiters hanging.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

struct TaskError {
    std::string description;
    int code = 0;  // the service's code where it gives one, else 0
};

enum class TaskStatus { Pending, Completed, Faulted, Canceled };

// How work reaches the main thread. The game installs its dispatcher's post; tests their own queue.
class MainThread {
public:
    using Poster = std::function<void(std::function<void()>)>;
    static void SetPoster(Poster poster);
    // Hands `action` to the installed poster; without one, logs an error and drops it.
    static void Post(std::function<void()> action);
};

namespace detail {

template <class T>
struct TaskState {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::mutex mutex;
    TaskStatus status = TaskStatus::Pending;
    std::optional<Value> value;
    TaskError error;
    std::vector<std::function<void()>> continuations;

    // True when this call ended the task; continuations then run here, outside the lock.
    bool End(TaskStatus ending, std::optional<Value> result, TaskError failure) {
        std::vector<std::function<void()>> waiting;
        {
            std::lock_guard lock(mutex);
            if (status != TaskStatus::Pending) {
                return false;
            }
            status = ending;
            value = std::move(result);
            error = std::move(failure);
            waiting.swap(continuations);
        }
        for (std::function<void()>& continuation : waiting) {
            continuation();
        }
        return true;
    }
};

// Owned by every copy of a TaskSource; the last copy to go cancels a task nobody ended.
template <class T>
struct TaskSettler {
    std::shared_ptr<TaskState<T>> state;
    ~TaskSettler() { state->End(TaskStatus::Canceled, std::nullopt, {}); }
};

}  // namespace detail

template <class T>
class Task {
public:
    using Value = typename detail::TaskState<T>::Value;

    TaskStatus Status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool IsDone() const { return Status() != TaskStatus::Pending; }
    bool IsCompleted() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The value of a completed task. Read it only once the task has ended (in a continuation).
    const Value& Result() const { return *state_->value; }
    // The error of a faulted task; empty otherwise.
    const TaskError& Error() const { return state_->error; }

    void ContinueWith(std::function<void(const Task&)> continuation) const {
        auto run = [task = *this, continuation = std::move(continuation)] { continuation(task); };
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Pending) {
                state_->continuations.push_back(std::move(run));
                return;
            }
        }
        run();
    }

    void ContinueOnMainThread(std::function<void(const Task&)> continuation) const {
        ContinueWith([continuation = std::move(continuation)](const Task& task) {
            MainThread::Post([continuation, task] { continuation(task); });
        });
    }

private:
    template <class>
    friend class TaskSource;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> state_;
};

// The side that ends a task. Copies share it; the first ending wins and later ones are ignored.
template <class T>
class TaskSource {
public:
    using Value = typename detail::TaskState<T>::Value;

    TaskSource() : settler_(std::make_shared<detail::TaskSettler<T>>()) {
        settler_->state = std::make_shared<detail::TaskState<T>>();
    }

    Task<T> GetTask() const { return Task<T>(settler_->state); }

    bool SetResult(Value value) const requires(!std::is_void_v<T>) {
        return settler_->state->End(TaskStatus::Completed, std::move(value), {});
    }
    bool SetResult() const requires std::is_void_v<T> {
        return settler_->state->End(TaskStatus::Completed, std::monostate{}, {});
    }
    bool SetError(TaskError error) const {
        return settler_->state->End(TaskStatus::Faulted, std::nullopt, std::move(error));
    }
    bool SetCanceled() const { return settler_->state->End(TaskStatus::Canceled, std::nullopt, {}); }

private:
    std::shared_ptr<detail::TaskSettler<T>> settler_;
};

// A task that has ended already.
template <class T>
Task<T> CompletedTask(typename TaskSource<T>::Value value) {
    TaskSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
}
inline Task<void> CompletedTask() {
    TaskSource<void> source;
    source.SetResult();
    return source.GetTask();
}
template <class T>
Task<T> FaultedTask(TaskError error) {
    TaskSource<T> source;
    source.SetError(std::move(error));
    return source.GetTask();
}

// Ends `source` the way `task` ended when it did not complete (faulted or canceled), and says so.
template <class From, class To>
bool PassOnFailure(const Task<From>& task, const TaskSource<To>& source) {
    if (task.IsFaulted()) {
        source.SetError(task.Error());
        return true;
    }
    if (task.IsCanceled()) {
        source.SetCanceled();
        return true;
    }
    return false;
}

}  // namespace platform
