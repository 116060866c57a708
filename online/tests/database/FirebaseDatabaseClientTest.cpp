/*
 * Runs the database client against the test backend and checks its callbacks, its stored JSON and
 * its log lines. A request goes to the static client with callbacks that write into the fixture's
 * list; the test then runs frames through Hear and compares the list, the log or a raw read of the
 * same location. Locations under a player's own branch need a signed-in player, so most tests
 * start with one. The reachability function is a static as well and decides whether a request gets
 * past the gate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/RecordJson.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "online/tests/OnlineFixture.h"

namespace online::testing {

// The initial values matter: a field that the stored JSON lacks keeps them, so {"Gold":3} reads as
// 3 and "Stage1".
struct Stats {
    int Gold = 100;
    std::string Stage = "Stage1";
};
// The names listed here become the JSON keys, in this order.
BRACKWYN_RECORD(Stats, Gold, Stage)

namespace {

using Brackwyn::Authentication::FirebaseAuthClient;
using Database = Brackwyn::OnlineManager::FirebaseDatabaseClient;
using Brackwyn::OnlineManager::DatabaseListener;

// The members are public so that the lambdas in the case tables can use them through a reference
// to the fixture.
class FirebaseDatabaseClientTest : public OnlineTest {
public:
    // The signed-in player's own location.
    static std::string Own(const std::string& path) { return "Users/" + Uid() + "/" + path; }

    // Callbacks that note what they were called with.
    Brackwyn::VoidCallback Noted(std::string what) {
        return [this, what] { heard_.push_back(what); };
    }
    // The name in front tells several readers apart. A location without data gives an empty text,
    // so the entry is then the name and a space.
    Brackwyn::StringCallback NotedRaw(std::string who = "raw") {
        return [this, who](const std::string& raw) { heard_.push_back(who + " " + raw); };
    }

    // Runs frames until `count` things were heard; hands them over.
    std::vector<std::string> Hear(std::size_t count) {
        // Unlike a wait with extra frames, this returns as soon as the count is reached; whatever
        // comes later stays for the next call. A test that expects silence has to run frames
        // itself.
        EXPECT_TRUE(RunFramesUntil([this, count] { return heard_.size() >= count; })) << count;
        std::vector<std::string> heard;
        heard.swap(heard_);
        return heard;
    }

    // Writes a JSON value at `location` and waits for the write.
    void Store(const std::string& location, const nlohmann::json& value) {
        // Empty while the write is under way, then true or false by the callback that ran. Both
        // callbacks hold a reference to this local, so the function must not return before one of
        // them has run.
        std::optional<bool> stored;
        Database::SetValue(
            location, value, [&stored] { stored = true; }, [&stored] { stored = false; }, true);
        EXPECT_TRUE(RunFramesUntil([&stored] { return stored.has_value(); }));
        EXPECT_EQ(stored, true);
    }
    std::string Stored(const std::string& location) {
        // Reads the location back as raw JSON, so a test sees the exact stored text instead of a
        // converted value. A failed read gives "failed" without the prefix.
        Database::GetRawDataFromLocation(location, NotedRaw("stored"), Noted("failed"), false, true);
        const std::vector<std::string> heard = Hear(1);
        // The list is empty if the wait timed out, and then there is no first element to take.
        return heard.empty() ? std::string() : heard[0];
    }

    // Compares the whole line; the function below is for lines that end in an error text or
    // another part the test cannot know.
    bool Logged(engine::LogLevel level, const std::string& line) const {
        const std::vector<std::string> lines = Lines(level);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool LoggedStart(engine::LogLevel level, const std::string& start) const {
        const std::vector<std::string> lines = Lines(level);
        return std::any_of(lines.begin(), lines.end(),
                           [&start](const std::string& line) { return line.starts_with(start); });
    }

    std::vector<std::string> heard_;
};

constexpr engine::LogLevel kInfo = engine::LogLevel::Info;
constexpr engine::LogLevel kError = engine::LogLevel::Error;

TEST_F(FirebaseDatabaseClientTest, TheGateRefusesInItsOrderAndAlwaysAtTheNextDrain) {
    StartOnline(false);
    // The rows fix the order of the checks: player, then location, then network. The first row
    // breaks the first two rules and gets the line about the player, at Info level. The last
    // column says whether the request got as far as asking for the network.
    const struct {
        const char* name;
        bool signedIn;
        bool mustBeAuthenticated;
        bool emptyLocation;
        bool reachable;
        engine::LogLevel level;
        const char* line;
        bool probed;
    } cases[] = {
        {"signed out, even with an empty location", false, true, true, true, kInfo,
         "[FirebaseDatabaseClient]::SetValue : User is not authenticated.", false},
        {"empty location, no player needed", false, false, true, true, kError,
         "[FirebaseDatabaseClient]::SetValue : Location can not be null or empty.", false},
        {"empty location, signed in", true, true, true, true, kError,
         "[FirebaseDatabaseClient]::SetValue : Location can not be null or empty.", false},
        {"no network", true, true, false, false, kError,
         "[FirebaseDatabaseClient]::SetValue : No internet connection available, Invoking onFailed...", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The player signed in here stays for the rows after it, so this happens once. The rows
        // that need nobody signed in must therefore come first.
        if (c.signedIn && Uid().empty()) {
            FirebaseAuthClient::Instance().SignInAnonymously(Noted("signed in"), nullptr);
            ASSERT_EQ(Hear(1), std::vector<std::string>{"signed in"});
        }
        ConnectivityTest::ReachabilityCheck = [&c](std::string_view) { return c.reachable; };
        // Cleared after the sign-in, so the lines looked up below belong to this request alone.
        log_.Clear();
        Database::SetValue(c.emptyLocation ? "" : Own("Flag"), true, Noted("success"), Noted("failed"),
                           c.mustBeAuthenticated);
        // The callback must come neither inside the call nor later than the first frame, so the
        // list is looked at directly and without Hear, which would wait longer.
        EXPECT_TRUE(heard_.empty());
        RunFrames(1);
        EXPECT_EQ(heard_, std::vector<std::string>{"failed"});
        heard_.clear();
        EXPECT_TRUE(Logged(c.level, c.line));
        // Comparing with the flag also checks that the line is absent when an earlier rule has
        // already refused the request.
        EXPECT_EQ(Logged(kInfo, "[FirebaseDatabaseClient]::SetValue : Checking for internet connection..."),
                  c.probed);
    }
}

TEST_F(FirebaseDatabaseClientTest, ALocationWithoutDataIsASuccessWithNothing) {
    StartOnline();
    // Finding nothing is not a failure: the raw read gives an empty text, the typed read an empty
    // optional, and the existence check false with an empty text.
    Database::GetRawDataFromLocation(Own("Nothing"), NotedRaw(), Noted("failed"), false, true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"raw "});
    Database::GetDataFromLocation<Stats>(
        Own("Nothing"),
        [this](const std::optional<Stats>& stats) { heard_.push_back(stats ? "stats" : "no stats"); },
        Noted("failed"), false, true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"no stats"});
    Database::CheckIfReferenceExists(
        Own("Nothing"),
        [this](bool exists, const std::string& raw) { heard_.push_back((exists ? "yes " : "no ") + raw); },
        Noted("failed"), true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"no "});
}

TEST_F(FirebaseDatabaseClientTest, RecordsGoInAndComeOutAsTheirPublicFieldsAndOthersFail) {
    StartOnline();
    Stats stats;
    stats.Gold = 7;
    Database::SetRawJsonDataToLocation(Own("Stats"), stats, Noted("stored"), Noted("not stored"), true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"stored"});
    // Both fields are written, also Stage, which still has its initial value.
    EXPECT_EQ(Stored(Own("Stats")), R"(stored {"Gold":7,"Stage":"Stage1"})");

    const auto read = [this](const std::string& location) {
        Database::GetDataFromLocation<Stats>(
            location,
            [this](const std::optional<Stats>& found) {
                heard_.push_back(found ? std::to_string(found->Gold) + " " + found->Stage : "none");
            },
            Noted("failed"), false, true);
        return Hear(1);
    };
    EXPECT_EQ(read(Own("Stats")), std::vector<std::string>{"7 Stage1"});
    // "Removed" is no field of the record and is ignored, while the absent Stage keeps its initial
    // value. Data written under another shape of the record can so still be read.
    Store(Own("Older"), {{"Gold", 3}, {"Removed", true}});
    EXPECT_EQ(read(Own("Older")), std::vector<std::string>{"3 Stage1"});
    // A bare number is valid JSON but no record, so the read reports a failure instead of a record
    // full of initial values.
    Store(Own("Number"), 5);
    EXPECT_EQ(read(Own("Number")), std::vector<std::string>{"failed"});
    EXPECT_TRUE(LoggedStart(kError,
                            "[FirebaseDatabaseClient]::GetDataFromLocation : Failed to deserialize data at "
                            "location: " +
                                Own("Number") + ", error: "));
}

TEST_F(FirebaseDatabaseClientTest, AListenerReportsAtOnceAndAfterEveryChangeUntilItsHandleRemovesIt) {
    StartOnline();
    const std::string stamp = Own("State");
    DatabaseListener first = Database::GetRawDataFromLocation(stamp, NotedRaw("first"), nullptr, true, true);
    DatabaseListener second =
        Database::GetRawDataFromLocation(stamp, NotedRaw("second"), nullptr, true, true);
    // Each listener reports the current state first, here nothing. The lists are sorted because
    // the order between two listeners is not part of what is checked.
    std::vector<std::string> heard = Hear(2);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"first ", "second "}));

    Store(stamp, "stamp-1");
    heard = Hear(2);
    std::sort(heard.begin(), heard.end());
    // The inner quotes belong to the value: a raw read hands over JSON, and a JSON string keeps
    // its quotes.
    EXPECT_EQ(heard, (std::vector<std::string>{"first \"stamp-1\"", "second \"stamp-1\""}));

    // Removing one handle leaves the other listener on the same location at work.
    first.Remove();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    Store(stamp, "stamp-2");
    EXPECT_EQ(Hear(1), std::vector<std::string>{"second \"stamp-2\""});
    // A late report to the removed listener would show up within these frames.
    RunFrames(20);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(FirebaseDatabaseClientTest, APlayersListenerEndsWhenThePlayerGoesAndOthersListenOn) {
    StartOnline();
    // The location is built from the player signed in now; it does not follow a later change of
    // player.
    DatabaseListener own =
        Database::GetRawDataFromLocation(Own("ProfileStats"), NotedRaw("own"), nullptr, true, true);
    // The last argument makes the difference: this listener does not ask for a player, so it
    // outlives the switch and the sign-out.
    DatabaseListener shared = Database::GetRawDataFromLocation("GameSettings/v5/GameData/State",
                                                               NotedRaw("shared"), nullptr, true, false);
    // Takes the two first reports out of the list, so anything found later would be a new one.
    Hear(2);

    // Another player signs in: the first player's data must never reach them.
    FirebaseAuthClient::Instance().SignInAnonymously(Noted("signed in"), nullptr);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"signed in"});
    RunFrames(5);
    EXPECT_FALSE(own.IsActive());
    EXPECT_TRUE(shared.IsActive());
    EXPECT_TRUE(heard_.empty());

    FirebaseAuthClient::Instance().SignOut();
    RunFrames(5);
    EXPECT_TRUE(shared.IsActive());
    // A read that does not listen hands back a handle that is not active.
    EXPECT_FALSE(
        Database::GetRawDataFromLocation("GameSettings/v5", NotedRaw(), nullptr, false, false).IsActive());
    // Waits for the answer to the read above, so that its callback runs while the fixture still
    // exists.
    Hear(1);
}

TEST_F(FirebaseDatabaseClientTest, WithoutALiveManagerEveryRequestFailsWithItsLine) {
    // Nothing was started in this test. The failure is still held back until frames run, as it is
    // with a manager.
    Database::SetValue("GameSettings/v5/Flag", true, Noted("success"), Noted("failed"), false);
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(Hear(1), std::vector<std::string>{"failed"});
    EXPECT_TRUE(
        Logged(kError,
               "[FirebaseDatabaseClient]::SetValue : There is no live FirebaseManager, so the database "
               "cannot be reached."));
}

TEST_F(FirebaseDatabaseClientTest, EveryOperationWritesItsOwnLines) {
    // The first operation of the process finds the client not yet initialised.
    StartOnline(false);
    Database::GetRawDataFromLocation("GameSettings/v5", NotedRaw(), Noted("failed"), false, false);
    Hear(1);
    EXPECT_TRUE(Logged(kInfo,
                       "[FirebaseDatabaseClient]::GetRawDataFromLocation : Database client is not "
                       "initialized.. Calling Init()."));
    FirebaseAuthClient::Instance().SignInAnonymously(Noted("signed in"), nullptr);
    Hear(1);
    // The rows below that read "Value" need something to find there.
    Store(Own("Value"), 1);

    using Request = std::function<void(FirebaseDatabaseClientTest&)>;
    // The backend refuses access to another player's branch, which gives the rows a request that
    // gets through the gate and then fails.
    const std::string other = "Users/someone-else/Value";
    // Each text is put behind "[FirebaseDatabaseClient]:", so its own colon completes the pair. A
    // row names only the lines it cares about; further lines do no harm. The rows share one
    // database and run in order, so the removal finds the record stored a few rows before it.
    const struct {
        const char* name;
        Request request;
        std::vector<std::pair<engine::LogLevel, std::string>> lines;  // each the start of a line
    } cases[] = {
        {"raw read",
         [](FirebaseDatabaseClientTest& t) {
             Database::GetRawDataFromLocation(Own("Value"), t.NotedRaw(), t.Noted("f"), false, true);
         },
         {{kInfo, ":GetRawDataFromLocation : Checking for internet connection."},
          {kInfo,
           ":GetRawDataFromLocation : Sending a Get request for data at location: " + Own("Value") + "."},
          {kInfo, ":GetRawDataFromLocation : Request completed, location: " + Own("Value") + "."},
          {kInfo, ":GetRawDataFromLocation : Data loaded successfully from: " + Own("Value") + "."}}},
        {"raw read of nothing",
         [](FirebaseDatabaseClientTest& t) {
             Database::GetRawDataFromLocation(Own("None"), t.NotedRaw(), t.Noted("f"), false, true);
         },
         {{kInfo, ":GetRawDataFromLocation : No data found at location: " + Own("None") + "."}}},
        {"listener",
         [](FirebaseDatabaseClientTest& t) {
             // The first listener is removed before any frame runs; the second is left listening,
             // so that its report writes the line about the data change.
             Database::GetRawDataFromLocation(Own("Value"), t.NotedRaw(), t.Noted("f"), true, true).Remove();
             Database::GetRawDataFromLocation(Own("Value"), t.NotedRaw(), t.Noted("f"), true, true);
         },
         {{kInfo,
           ":GetRawDataFromLocation : Subscribing to value changes at DB location: " + Own("Value") + "."},
          {kInfo, ":GetRawDataFromLocation : Received a data change at path: " + Own("Value") + "."}}},
        {"typed read of another player's data",
         [other](FirebaseDatabaseClientTest& t) {
             // There is no success callback, so only a failure can end the wait for this row.
             Database::GetDataFromLocation<Stats>(other, nullptr, t.Noted("f"), false, true);
         },
         {{kInfo, ":GetDataFromLocation : Checking for internet connection."},
          {kError, ":GetDataFromLocation : Request is faulted, location: " + other + ", error:"}}},
        {"existence",
         [](FirebaseDatabaseClientTest& t) {
             Database::CheckIfReferenceExists(
                 Own("Value"), [&t](bool, const std::string&) { t.heard_.push_back("s"); }, t.Noted("f"),
                 true);
         },
         {{kInfo, ":CheckIfReferenceExists : Checking for internet connection..."},
          {kInfo, ":CheckIfReferenceExists : Request completed, location: " + Own("Value") + "."}}},
        {"existence of another player's data",
         [other](FirebaseDatabaseClientTest& t) {
             Database::CheckIfReferenceExists(other, nullptr, t.Noted("f"), true);
         },
         {{kError, ":CheckIfReferenceExists : Request is faulted, location: " + other + ", error $"}}},
        {"existence of no location",
         [](FirebaseDatabaseClientTest& t) {
             Database::CheckIfReferenceExists("", nullptr, t.Noted("f"), true);
         },
         {{kError, ":CheckIfReferenceExists : Location must not be null or empty."}}},
        {"value",
         [](FirebaseDatabaseClientTest& t) {
             Database::SetValue(Own("Value"), 2, t.Noted("s"), t.Noted("f"), true);
         },
         {{kInfo, ":SetValue : Checking for internet connection..."},
          {kInfo, ":SetValue : Request completed, location: " + Own("Value") + "."}}},
        {"value with a priority",
         [other](FirebaseDatabaseClientTest& t) {
             // The expected lines carry the name SetValue: the write with a priority logs under
             // the same name as the plain one.
             Database::SetValueWithPriority(other, 2, 1, t.Noted("s"), t.Noted("f"), true);
         },
         {{kInfo, ":SetValue : Checking for internet connection..."},
          {kError, ":SetValue : Request is faulted, location: " + other + ", "}}},
        {"raw JSON that is not JSON",
         [](FirebaseDatabaseClientTest& t) {
             // A std::string is taken as finished JSON text and is not serialized again, so a
             // broken text fails as a request. An empty one, in the next row, is refused for its
             // emptiness.
             Database::SetRawJsonDataToLocation(Own("Value"), std::string("{not json"), t.Noted("s"),
                                                t.Noted("f"), true);
         },
         {{kInfo, ":SetRawJsonDataToLocation : Checking for internet connection..."},
          {kError, ":SetRawJsonDataToLocation : Request is faulted, location: " + Own("Value") + "."}}},
        {"no raw JSON",
         [](FirebaseDatabaseClientTest& t) {
             Database::SetRawJsonDataToLocation(Own("Value"), std::string(), t.Noted("s"), t.Noted("f"),
                                                true);
         },
         {{kError, ":SetRawJsonDataToLocation : Location and Json value must not be null or empty."}}},
        {"record",
         [](FirebaseDatabaseClientTest& t) {
             // A record is first turned into text and then handed to the overload for text, so the
             // lines of both appear.
             Database::SetRawJsonDataToLocation(Own("Stats"), Stats{}, t.Noted("s"), t.Noted("f"), true);
         },
         {{kInfo, ":SetRawJsonDataToLocation(object) : Serializing object..."},
          {kInfo,
           ":SetRawJsonDataToLocation(object) : Calling SetRawJsonDataToLocation with serialized value..."},
          {kInfo, ":SetRawJsonDataToLocation : Request completed, location: " + Own("Stats") + "."}}},
        {"record with a text that is not UTF-8",
         [](FirebaseDatabaseClientTest& t) {
             // The byte 0xFF cannot occur in UTF-8, so the record cannot be turned into JSON and
             // the error is logged by the serializing step.
             Database::SetRawJsonDataToLocation(Own("Stats"), Stats{1, "\xff"}, t.Noted("s"), t.Noted("f"),
                                                true);
         },
         {{kError,
           ":SetRawJsonDataToLocation(object) : Encountered an error while serializing object of type "
           "Stats, error message: "}}},
        {"removal",
         [](FirebaseDatabaseClientTest& t) {
             Database::RemoveDataFromLocation(Own("Stats"), t.Noted("s"), t.Noted("f"), true);
         },
         {{kInfo, ":RemoveDataFromLocation : Checking for internet connection..."},
          {kInfo, ":RemoveDataFromLocation : Request completed, location: " + Own("Stats") + "."}}},
        {"removal of no location",
         [](FirebaseDatabaseClientTest& t) {
             Database::RemoveDataFromLocation("", t.Noted("s"), t.Noted("f"), true);
         },
         {{kError, ":RemoveDataFromLocation : Location must not be null or empty."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        c.request(*this);
        // Waits for the request to end; which callback ran is not compared here, only the log is.
        Hear(1);
        // Lines and reports that follow the first callback get a few more frames. Clearing the
        // list afterwards keeps a late report from ending the next row's wait too early.
        RunFrames(3);
        heard_.clear();
        for (const auto& [level, start] : c.lines) {
            EXPECT_TRUE(LoggedStart(level, "[FirebaseDatabaseClient]:" + start)) << start;
        }
    }
}

TEST_F(FirebaseDatabaseClientTest, ArraysAreKeptUnderValueAndChangedOneAfterTheOther) {
    StartOnline();
    const std::string array = Own("Array");
    const auto index = [this](int value) { heard_.push_back("index " + std::to_string(value)); };

    // Nothing is stored there yet: the first push creates the array and gets index 0.
    Database::PushToArray<int>(array, 5, index, Noted("failed"), true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"index 0"});
    EXPECT_EQ(Stored(array), R"(stored {"Value":[5]})");

    // Three pushes at once: none is lost, each is told its own place.
    for (int value : {6, 7, 8}) {
        // No frame runs between the pushes. If all three worked on the array as it is now, with
        // one element, each would be told index 1 and only one value would survive.
        Database::PushToArray<int>(array, value, index, Noted("failed"), true);
    }
    EXPECT_EQ(Hear(3), (std::vector<std::string>{"index 1", "index 2", "index 3"}));
    EXPECT_EQ(Stored(array), R"(stored {"Value":[5,6,7,8]})");

    // No element matches, yet this counts as a success: the callback for removal runs, the log
    // says that nothing was found, and the array stays as it was.
    Database::RemoveArrayElement<int>(
        array, [](const int& value) { return value > 100; }, Noted("removed"), Noted("failed"), true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"removed"});
    EXPECT_TRUE(Logged(kInfo, "[FirebaseDatabaseClient]::RemoveArrayElement : Couldn't find item."));
    EXPECT_EQ(Stored(array), R"(stored {"Value":[5,6,7,8]})");
    // 6, 7 and 8 all match, but only the first match is taken out, which leaves 5, 7 and 8.
    Database::RemoveArrayElement<int>(
        array, [](const int& value) { return value > 5; }, Noted("removed"), Noted("failed"), true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"removed"});
    EXPECT_TRUE(Logged(kInfo, "[FirebaseDatabaseClient]::RemoveArrayElement : Removed item successfully."));
    EXPECT_EQ(Stored(array), R"(stored {"Value":[5,7,8]})");

    // A listening read hears every change; an emptied location is an empty array.
    Database::GetArrayFromLocation<int>(
        array,
        [this](const std::vector<int>& values) {
            heard_.push_back(std::to_string(values.size()) + " values");
        },
        Noted("failed"), true, true);
    // The first report gives the state at the time of the call, before anything changes.
    EXPECT_EQ(Hear(1), std::vector<std::string>{"3 values"});
    // This request has no callbacks of its own, so what is heard next can only come from the
    // listener. Its handle was not kept, and it goes on listening all the same.
    Database::RemoveDataFromLocation(array, nullptr, nullptr, true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"0 values"});
    EXPECT_TRUE(Logged(kInfo, "[FirebaseDatabaseClient]::GetArrayFromLocation : No data found at location " +
                                  array + ", Invoking onSuccess with new array..."));
}

TEST_F(FirebaseDatabaseClientTest, PlainValuesReadAsTheirTypeAndWholeNumbersFromAnyNumber) {
    StartOnline();
    // Stored as a real number on purpose: reading it as an int has to give 7 and not a failed
    // cast.
    Store(Own("Real"), 7.0);
    Store(Own("Text"), "abc");
    Store(Own("Flag"), true);
    const auto readInt = [this](const std::string& location) {
        // The -1 would show an empty optional. An absent number reads as "0" instead, so for int
        // the callback gets a value even where nothing is stored.
        Database::GetValue<int>(
            location,
            [this](const std::optional<int>& value) { heard_.push_back(std::to_string(value.value_or(-1))); },
            Noted("failed"), true);
        return Hear(1);
    };
    EXPECT_EQ(readInt(Own("Real")), std::vector<std::string>{"7"});
    EXPECT_EQ(readInt(Own("Nothing")), std::vector<std::string>{"0"});
    // A stored truth value converts to a whole number, true to 1; a text does not and ends in the
    // failure callback.
    EXPECT_EQ(readInt(Own("Flag")), std::vector<std::string>{"1"});
    EXPECT_EQ(readInt(Own("Text")), std::vector<std::string>{"failed"});
    EXPECT_TRUE(
        LoggedStart(kError, "[FirebaseDatabaseClient]::GetValue : Failed to cast loaded data, Exception: "));

    // For a string, an absent value arrives as an empty optional, unlike the 0 that an int gets.
    Database::GetValue<std::string>(
        Own("Nothing"),
        [this](const std::optional<std::string>& value) { heard_.push_back(value.value_or("none")); },
        Noted("failed"), true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"none"});
    Database::GetValue<std::string>(
        Own("Text"),
        [this](const std::optional<std::string>& value) { heard_.push_back(value.value_or("none")); },
        Noted("failed"), true);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"abc"});
}

TEST_F(FirebaseDatabaseClientTest, AnArrayWriteAlwaysNeedsAPlayer) {
    StartOnline(false);
    // The last argument says that no player is needed, and the write is refused all the same. The
    // logged name shows that an array is written through the raw JSON call, whose check for a
    // player applies here.
    Database::SetArrayValue<int>("GameSettings/v5/Array", {1}, Noted("success"), Noted("failed"), false);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"failed"});
    EXPECT_TRUE(
        Logged(kInfo, "[FirebaseDatabaseClient]::SetRawJsonDataToLocation : User is not authenticated."));
}

}  // namespace
}  // namespace online::testing
