// The database client against the real backend: reads, writes, listeners and the access rules.

#include <atomic>
#include <mutex>
#include <vector>

#include "CloudFixture.h"

namespace platform {
namespace {

using nlohmann::json;

// Collects a listener's reports, from whichever thread they come.
class Reports {
public:
    // Appends under the lock, because a listener may report from a thread other than the test's.
    std::function<void(const ValueChange&)> Handler() {
        return [this](const ValueChange& change) {
            std::lock_guard lock(mutex_);
            changes_.push_back(change);
        };
    }
    // Returns a copy, so a test can look through it without the lock while more reports arrive.
    std::vector<ValueChange> Seen() {
        std::lock_guard lock(mutex_);
        return changes_;
    }
    // A failure becomes a string in its place in the sequence, so an unexpected one shows up in
    // the comparison with its description. The lock is taken inside Seen; taking it here as well
    // would deadlock, as the mutex is not recursive.
    std::vector<json> Values() {
        std::vector<json> values;
        for (const ValueChange& change : Seen()) {
            values.push_back(change.failed ? json("failed " + change.error.description)
                                           : change.snapshot.Value());
        }
        return values;
    }
    // True once at least count reports have come, false when the wait runs out. Surplus reports
    // pass, so tests that need an exact number compare Values or the size afterwards.
    bool Reached(std::size_t count) {
        return WaitUntil([&] { return Seen().size() >= count; });
    }

private:
    std::mutex mutex_;
    std::vector<ValueChange> changes_;
};

class CloudDatabaseTest : public CloudFixture {
protected:
    CloudDatabaseTest() { StartBackend(); }

    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one. On failure the failure is recorded and the id is empty.
    std::string SignIn(CloudServices& device) {
        const Task<UserPointer> signedIn = Await(device.Auth().SignInAnonymously());
        EXPECT_TRUE(signedIn.IsCompleted()) << signedIn.Error().description;
        return signedIn.IsCompleted() ? signedIn.Result()->UserId() : std::string();
    }
};

TEST_F(CloudDatabaseTest, WritesReadsAndAListenerSeeingEachChangeInOrder) {
    std::unique_ptr<CloudServices> device = Device("a");
    const std::string uid = SignIn(*device);
    const DatabaseReference stats = device->Database().Reference("Users/" + uid + "/Garage");
    Reports reports;
    ValueListener listener = stats.AddValueListener(reports.Handler());
    // The first report is the state at the start, null here. Each step waits for its report before
    // the next write, since two quick writes could otherwise reach the listener as one change and
    // shift the count.
    ASSERT_TRUE(reports.Reached(1));

    EXPECT_TRUE(
        Await(stats.SetValue({{"Gold", 10}, {"Inventory", json::array({{{"ID", "a"}}, {{"ID", "b"}}})}}))
            .IsCompleted());
    ASSERT_TRUE(reports.Reached(2));
    // Keys may be paths. Gold goes from 10 to 25 and Inventory/2 adds a third element, while
    // elements 0 and 1, which are not named, stay as they are.
    EXPECT_TRUE(Await(stats.UpdateChildren({{"Gold", 25}, {"Inventory/2", {{"ID", "c"}}}})).IsCompleted());
    ASSERT_TRUE(reports.Reached(3));
    // Nothing moves down to fill the gap. With 0 gone, the elements keep the keys 1 and 2, and the
    // value is read back as an object with those keys instead of an array.
    EXPECT_TRUE(Await(stats.Child("Inventory").Child("0").RemoveValue()).IsCompleted());
    ASSERT_TRUE(reports.Reached(4));
    EXPECT_TRUE(Await(stats.Child("Flags").SetRawJsonValue(R"(["EnteredFirstRun"])")).IsCompleted());
    ASSERT_TRUE(reports.Reached(5));

    const Task<DataSnapshot> read = Await(stats.GetValue());
    ASSERT_TRUE(read.IsCompleted());
    const json expected = {{"Gold", 25},
                           {"Inventory", {{"1", {{"ID", "b"}}}, {"2", {{"ID", "c"}}}}},
                           {"Flags", json::array({"EnteredFirstRun"})}};
    EXPECT_EQ(read.Result().Value(), expected);
    EXPECT_EQ(read.Result().Key(), "Garage");
    EXPECT_TRUE(read.Result().Exists());
    // Compared after parsing, so the test does not depend on key order or spacing in the raw text.
    EXPECT_EQ(json::parse(read.Result().RawJsonValue()), expected);

    EXPECT_TRUE(Await(stats.RemoveValue()).IsCompleted());
    ASSERT_TRUE(reports.Reached(6));
    const Task<DataSnapshot> gone = Await(stats.GetValue());
    ASSERT_TRUE(gone.IsCompleted());
    EXPECT_FALSE(gone.Result().Exists());
    EXPECT_EQ(gone.Result().RawJsonValue(), "");

    // One entry for each state: null before the first write, the four writes, then null after the
    // removal. The third still has an array and the fourth the keyed object, matching the removal
    // of element 0.
    const std::vector<json> inOrder = {
        nullptr,
        {{"Gold", 10}, {"Inventory", json::array({{{"ID", "a"}}, {{"ID", "b"}}})}},
        {{"Gold", 25}, {"Inventory", json::array({{{"ID", "a"}}, {{"ID", "b"}}, {{"ID", "c"}}})}},
        {{"Gold", 25}, {"Inventory", {{"1", {{"ID", "b"}}}, {"2", {{"ID", "c"}}}}}},
        expected,
        nullptr,
    };
    EXPECT_EQ(reports.Values(), inOrder);

    // A removed listener hears nothing more.
    listener.Remove();
    EXPECT_FALSE(listener.IsActive());
    EXPECT_TRUE(Await(stats.SetValue(1)).IsCompleted());
    // The read adds a round trip to the server after the write, giving a stray report time to
    // arrive before the count is checked.
    EXPECT_TRUE(Await(stats.GetValue()).IsCompleted());
    EXPECT_EQ(reports.Seen().size(), inOrder.size());
}

TEST_F(CloudDatabaseTest, PlayersReachOnlyTheirOwnRecord) {
    std::unique_ptr<CloudServices> a = Device("a");
    std::unique_ptr<CloudServices> b = Device("b");
    const std::string uidA = SignIn(*a);
    SignIn(*b);
    const DatabaseReference recordOfA = a->Database().Reference("Users/" + uidA);
    ASSERT_TRUE(Await(recordOfA.SetValue({{"PlayerInfo", {{"PlayerName", "A"}}}})).IsCompleted());

    // The same path through the other device's client, so the player behind the token is the one
    // difference.
    const DatabaseReference fromB = b->Database().Reference("Users/" + uidA);
    // Generic because reads and writes return tasks of different types. Code and text must both
    // match, so a fault of another kind, such as a lost connection, does not pass for a refusal.
    const auto refused = [](const auto& task) {
        return task.IsFaulted() && task.Error().code == 401 &&
               task.Error().description == "Permission denied";
    };
    EXPECT_TRUE(refused(Await(fromB.GetValue())));
    EXPECT_TRUE(refused(Await(fromB.Child("PlayerInfo/PlayerName").SetValue("B"))));
    EXPECT_TRUE(refused(Await(fromB.UpdateChildren({{"PlayerInfo/PlayerName", "B"}}))));
    EXPECT_TRUE(refused(Await(fromB.RemoveValue())));
    // Owning one child does not open its parent: reading Users would hand over every player's
    // record.
    EXPECT_TRUE(refused(Await(b->Database().Reference("Users").GetValue())));
    EXPECT_TRUE(refused(Await(b->Database().Root().GetValue())));
    Reports reports;
    fromB.AddValueListener(reports.Handler());
    // AddValueListener returns no task here to carry the refusal; it arrives as a report with
    // failed set.
    ASSERT_TRUE(reports.Reached(1));
    EXPECT_TRUE(reports.Seen()[0].failed);
    EXPECT_EQ(reports.Seen()[0].error.code, 401);

    // The game data is readable by anyone, even signed out, and writable by nobody.
    std::unique_ptr<CloudServices> guest = Device("guest");
    const Task<DataSnapshot> gameData =
        Await(guest->Database().Reference("GameSettings/v5/GameData/State").GetValue());
    ASSERT_TRUE(gameData.IsCompleted());
    // The value comes from the game settings file that the fixture writes into the content folder.
    EXPECT_EQ(gameData.Result().Value(), "stamp-1");
    EXPECT_TRUE(refused(Await(a->Database().Reference("GameSettings/v5/GameData/State").SetValue("forged"))));
    EXPECT_TRUE(refused(Await(guest->Database().Reference("Users/" + uidA).GetValue())));

    // Read back by the owner, which shows that none of the refused writes or the removal took
    // effect.
    const Task<DataSnapshot> kept = Await(recordOfA.GetValue());
    ASSERT_TRUE(kept.IsCompleted());
    EXPECT_EQ(kept.Result().Value(), json({{"PlayerInfo", {{"PlayerName", "A"}}}}));
}

TEST_F(CloudDatabaseTest, MissingTamperedAndExpiredTokensAreRefused) {
    std::unique_ptr<CloudServices> device = Device("a");
    const std::string uid = SignIn(*device);
    const Task<std::string> token = Await(device->Auth().GetIdToken());
    ASSERT_TRUE(token.IsCompleted());
    std::string tampered = token.Result();
    // Flips the lowest bit of the third character after the first dot. The signature is left alone
    // and no longer matches what it signs.
    tampered[tampered.find('.') + 3] ^= 1;  // one letter of the claims

    const struct {
        const char* name;
        std::string token;
        std::int64_t advanceSeconds;
    } cases[] = {{"missing", "", 0}, {"tampered", tampered, 0}, {"expired", token.Result(), 3601}};
    // Order matters: the clock moves forward and is not set back, so the expired case comes last.
    // Its 3601 seconds are one more than the token's hour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvanceSeconds(c.advanceSeconds);
        // A client of its own, whose token source hands out the same token whatever its argument.
        // The device's own client would fetch a good one and hide the refusal.
        CloudDatabase database(device->Http(), device->Hosts().database,
                               [given = c.token](bool) { return CompletedTask<std::string>(given); });
        const DatabaseReference record = database.Reference("Users/" + uid);
        EXPECT_EQ(Await(record.GetValue()).Error().code, 401);
        EXPECT_EQ(Await(record.SetValue({{"x", 1}})).Error().code, 401);
        Reports reports;
        record.AddValueListener(reports.Handler());
        ASSERT_TRUE(reports.Reached(1));
        EXPECT_TRUE(reports.Seen()[0].failed);
    }
    // The device's own client refreshes its expired token and is let in.
    EXPECT_TRUE(Await(device->Database().Reference("Users/" + uid).SetValue({{"x", 1}})).IsCompleted());
}

TEST_F(CloudDatabaseTest, AListenerKeepsReportingAcrossTokenExpiryAndAServerRestart) {
    std::unique_ptr<CloudServices> device = Device("a");
    const std::string uid = SignIn(*device);
    const DatabaseReference level = device->Database().Reference("Users/" + uid + "/Level");
    Reports reports;
    level.AddValueListener(reports.Handler());
    ASSERT_TRUE(reports.Reached(1));

    // The server revokes the stream once the token expires; the listener comes back with a fresh one.
    AdvanceSeconds(3700);
    // This client's token has expired as well, so the write succeeds only after a refresh.
    ASSERT_TRUE(Await(level.SetValue(2)).IsCompleted());
    ASSERT_TRUE(reports.Reached(2));

    // A server that goes away and comes back on the same port is listened to again.
    const int port = Server().Port();
    // The port was read beforehand because the device keeps the address it was made with. The new
    // backend uses the same data folder, so accounts and the stored level outlast the restart.
    StopBackend();
    StartBackend(port);
    ASSERT_TRUE(Await(level.SetValue(3)).IsCompleted());
    ASSERT_TRUE(reports.Reached(3));
    // An exact comparison: a listener that reconnects is told the current value again by the
    // server, and a value already reported must not be reported twice.
    EXPECT_EQ(reports.Values(), (std::vector<json>{nullptr, 2, 3}));
}

TEST_F(CloudDatabaseTest, BadInputFaultsWithoutARequest) {
    std::unique_ptr<CloudServices> device = Device("a");
    const std::string uid = SignIn(*device);
    const DatabaseReference record = device->Database().Reference("Users/" + uid);
    // Five kinds of bad input: text that is not JSON, an update that is an array instead of an
    // object, twice a string ending in the first byte of an unfinished UTF-8 sequence, and a key
    // containing a dot.
    EXPECT_TRUE(Await(record.SetRawJsonValue("{not json")).IsFaulted());
    EXPECT_TRUE(Await(record.UpdateChildren(json::array({1}))).IsFaulted());
    EXPECT_TRUE(Await(record.SetValue({{"Name", "Zo\xc3"}})).IsFaulted());
    EXPECT_TRUE(Await(record.UpdateChildren({{"Name", "Zo\xc3"}})).IsFaulted());
    const Task<void> badKey = Await(record.Child("a.b").SetValue(1));
    EXPECT_EQ(badKey.Error().code, 400);
}

TEST_F(CloudDatabaseTest, CallsThroughTheReferencesOfADestroyedDatabaseEndCanceledWithoutAskingForAToken) {
    std::unique_ptr<CloudServices> device = Device("a");
    // Shared with the token callback by value, so the counter can still be read after the database
    // that owns the callback is destroyed.
    auto asked = std::make_shared<std::atomic<int>>(0);
    auto database = std::make_unique<CloudDatabase>(device->Http(), device->Hosts().database, [asked](bool) {
        ++*asked;
        return CompletedTask<std::string>("");
    });
    const DatabaseReference record = database->Reference("GameSettings/v5");
    // The reference works while its database lives, so the cancellations below are due to the
    // reset.
    ASSERT_TRUE(Await(record.GetValue()).IsCompleted());
    database.reset();
    // Taken after the reset, so a token asked for during shutdown is not held against the calls
    // that follow.
    const int before = *asked;
    // Canceled, not faulted: the reference outlives its database and stays callable, and a caller
    // can tell a shutdown from an error. A listener has no task, so its handle comes back
    // inactive.
    EXPECT_TRUE(Await(record.GetValue()).IsCanceled());
    EXPECT_TRUE(Await(record.SetValue(1)).IsCanceled());
    EXPECT_FALSE(record.AddValueListener([](const ValueChange&) {}).IsActive());
    EXPECT_EQ(*asked, before);
}

}  // namespace
}  // namespace platform
