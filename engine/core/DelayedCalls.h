#pragma once
// Delayed calls of named operations in game time ("RemoveInvincibility" in 2 seconds), cancelled and
// asked about by name. They go on while the owner's object is inactive and end with its destruction.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class DelayedCalls {
public:
    // `repeatSeconds` above 0 repeats the call at that interval.
    void Schedule(Component& owner, std::string_view name, double dueTime, double repeatSeconds);
    void Cancel(const Component& owner);
    void Cancel(const Component& owner, std::string_view name);
    bool Pending(const Component& owner) const;
    bool Pending(const Component& owner, std::string_view name) const;
    // Runs every call due by `gameTime` that was scheduled before this pass began.
    void RunDue(double gameTime);
    std::size_t Count() const;

private:
    struct Call {
        Component* owner;
        std::string name;
        double dueTime;
        double repeatSeconds;
        bool cancelled;
    };

    // A string of a finished call's name, or a new one.
    std::string SpareName();

    std::vector<Call> calls_;
    // The names of finished calls, kept for their memory: the same calls come again and again (an
    // enemy's at each spawn), and their names are often too long to be kept in the string itself.
    std::vector<std::string> spareNames_;
};

}  // namespace engine
