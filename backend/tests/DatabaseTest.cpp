// The realtime database through its REST routes on a real server: reads and writes in the cloud
// database's shapes, streamed listeners, and the access rules.

#include <fstream>

#include "backend/tests/BackendFixture.h"

namespace backend {
namespace {

// Exercises the database routes of a running server as one signed-up user, whose record path is
// own_ and whose token is token_. Most checks write through Database and then read the same place
// back, because the state left behind matters as much as the reply. Send is used where a test
// needs a hand-built target or a body that is not valid JSON, and EventReader where it follows a
// stream. Sequence matters within a test: later expectations build on earlier writes, and restarts
// and clock moves affect the token from SetUp.
class DatabaseTest : public BackendFixture {
protected:
    void SetUp() override {
        // The server has to be up before the sign-up, and the sign-up before any test body, since
        // nearly every path and token below comes from it.
        Start();
        SignUpOwnUser();
    }
};

TEST_F(DatabaseTest, WritesAnswerAndReadsSeeThem) {
    // A place that was never written reads as JSON null, the same answer as after a delete.
    EXPECT_EQ(Database("GET", own_, token_).body, nullptr);
    // The value mixes an integer, a fraction, non-ASCII text with an ampersand and an array, so
    // one round trip covers the encoding of each.
    const nlohmann::json stats = {{"Gold", 25}, {"Gems", 1.5}, {"Name", "Zoë & co"}, {"Flags", {"A", "B"}}};
    Reply put = Database("PUT", own_ + "/Garage", token_, stats);
    EXPECT_EQ(put.status, 200);
    EXPECT_EQ(put.body, stats);
    EXPECT_EQ(Database("GET", own_ + "/Garage", token_).body, stats);

    // Children are replaced whole; "a/b" keys reach deeper; null removes.
    const nlohmann::json patch = {{"Gold", 30}, {"Flags/2", "C"}, {"Name", nullptr}};
    // The reply to a PATCH is the update as sent, with its path key and its null, not the merged
    // value. The merge shows only in the read that follows.
    EXPECT_EQ(Database("PATCH", own_ + "/Garage", token_, patch).body, patch);
    // Gold goes from 25 to 30, Gems is not named and stays, Name is removed by its null, and
    // "Flags/2" adds index 2 to a two-element array, which therefore still reads back as an array.
    EXPECT_EQ(Database("GET", own_ + "/Garage", token_).body,
              (nlohmann::json{{"Gold", 30}, {"Gems", 1.5}, {"Flags", {"A", "B", "C"}}}));

    // POST stores the value under a key the server generates and returns that key as "name".
    const Reply pushed = Database("POST", own_ + "/Log", token_, "first");
    const Reply second = Database("POST", own_ + "/Log", token_, "second");
    const std::string firstKey = pushed.body["name"];
    const std::string secondKey = second.body["name"];
    // Generated keys sort in the order of the calls, so a log read by key is also in order of
    // time.
    EXPECT_LT(firstKey, secondKey);
    EXPECT_EQ(Database("GET", own_ + "/Log", token_).body,
              (nlohmann::json{{firstKey, "first"}, {secondKey, "second"}}));

    EXPECT_EQ(Database("DELETE", own_ + "/Log", token_).body, nullptr);
    EXPECT_EQ(Database("GET", own_ + "/Log", token_).body, nullptr);
}

TEST_F(DatabaseTest, StoresArraysAndEmptyObjectsAsTheCloudDatabaseDoes) {
    // Four shapes in one write: a dense array, indexes with 1 missing, an object without children,
    // and a key "00" that looks numeric but is not a plain index.
    Database("PUT", own_ + "/Shape", token_,
             {{"list", {1, 2, 3}},
              {"gap", {{"0", "a"}, {"2", "c"}}},
              {"empty", nlohmann::json::object()},
              {"leading", {{"00", 1}, {"1", 2}}}});
    // Only "list" comes back as an array. "gap" and "leading" stay objects with their keys
    // unchanged, and "empty" is gone, because an object without children stores nothing.
    EXPECT_EQ(
        Database("GET", own_ + "/Shape", token_).body,
        (nlohmann::json{
            {"list", {1, 2, 3}}, {"gap", {{"0", "a"}, {"2", "c"}}}, {"leading", {{"00", 1}, {"1", 2}}}}));
    // An array is an object by index underneath.
    EXPECT_EQ(Database("GET", own_ + "/Shape/list/1", token_).body, 2);
    // Removing the last index leaves 0 and 1, still without a hole, so the rest reads as an array.
    // Removing index 1 instead would leave 0 and 2, the shape of "gap" above.
    Database("DELETE", own_ + "/Shape/list/2", token_);
    EXPECT_EQ(Database("GET", own_ + "/Shape/list", token_).body, (nlohmann::json{1, 2}));
    // A value written below a leaf replaces the leaf.
    Database("PUT", own_ + "/Shape/list/0/deeper", token_, true);
    // Index 0 held the number 1. The deeper write turned it into an object, while its neighbour at
    // index 1 keeps its 2.
    EXPECT_EQ(Database("GET", own_ + "/Shape/list", token_).body, (nlohmann::json{{{"deeper", true}}, 2}));
}

TEST_F(DatabaseTest, BadPathsAndBodiesAreRefusedWithoutWriting) {
    Database("PUT", own_ + "/Kept", token_, 1);
    // The rows are, in turn: text that does not parse, a forbidden character in a top-level key,
    // one in a nested key, an update that is not an object, an update with one good and one bad
    // key, and brackets hidden in the path as %5B and %5D, which are checked after decoding.
    const struct {
        const char* method;
        std::string target;
        std::string body;
    } cases[] = {
        {"PUT", "/" + own_ + "/Kept.json?auth=" + token_, "{not json"},
        {"PUT", "/" + own_ + "/Kept.json?auth=" + token_, R"({"a.b": 1})"},
        {"PUT", "/" + own_ + "/Kept.json?auth=" + token_, R"({"ok": {"bad$key": 1}})"},
        {"PATCH", "/" + own_ + "/Kept.json?auth=" + token_, "[1, 2]"},
        {"PATCH", "/" + own_ + ".json?auth=" + token_, R"({"Kept": 2, "x/y#": 3})"},
        {"PUT", "/" + own_ + "/a%5Bb%5D.json?auth=" + token_, "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Send(c.method, c.target, c.body).status, 400)
            << c.method << " " << c.target << " " << c.body;
    }
    // The fifth row makes this read matter: its "Kept": 2 is valid by itself, yet the value is
    // still 1. An update is applied whole or not at all, so one bad key stops its valid neighbours
    // too.
    EXPECT_EQ(Database("GET", own_ + "/Kept", token_).body, 1);
}

TEST_F(DatabaseTest, EachRefusedPathOrKeyNamesItsOwnReason) {
    // One byte over the longest key allowed, 768.
    const std::string longKey(769, 'k');
    std::string deep;
    // These 31 levels come below the user's own record, which is already two deep (Users and the
    // ID), so the path has 33 levels against a limit of 32.
    for (int i = 0; i < 31; ++i) {
        deep += "/d";
    }
    const std::string auth = "?auth=" + token_;
    // The same limits are met in three places, the path, the keys of an update and the keys inside
    // the data, and each place has its own wording. In "/a.b.json" only the last ".json" is the
    // suffix, so the key is "a.b". %C3 opens a two-byte UTF-8 sequence that never continues.
    // Update keys are relative, hence deep.substr(1) without its leading slash.
    const struct {
        const char* method;
        std::string target;
        std::string body;
        std::string expected;
    } cases[] = {
        {"PUT", "/" + own_ + "/" + longKey + ".json" + auth, "1",
         "Invalid path: a key is longer than 768 bytes"},
        {"PUT", "/" + own_ + deep + ".json" + auth, "1",
         "Invalid path: the path is more than 32 levels deep"},
        {"GET", "/" + own_ + "/a.b.json" + auth, "",
         R"(Invalid path: keys may not contain ".", "#", "$", "[" or "]")"},
        {"GET", "/" + own_ + "/bad%C3.json" + auth, "", "Invalid path: keys must be valid UTF-8"},
        {"PATCH", "/" + own_ + ".json" + auth, nlohmann::json{{longKey, 1}}.dump(),
         "Invalid key in the update: \"" + longKey + "\": a key is longer than 768 bytes"},
        {"PATCH", "/" + own_ + ".json" + auth, nlohmann::json{{deep.substr(1) + "/e", 1}}.dump(),
         "Invalid key in the update: \"" + deep.substr(1) +
             "/e\": the path would be more than 32 levels deep"},
        {"PUT", "/" + own_ + "/Kept.json" + auth, nlohmann::json{{"ok", {{longKey, 1}}}}.dump(),
         "Invalid key \"" + longKey + "\" in the data: a key is longer than 768 bytes"},
    };
    for (const auto& c : cases) {
        const Reply reply = Send(c.method, c.target, c.body);
        EXPECT_EQ(reply.status, 400) << c.expected;
        EXPECT_EQ(reply.body, (nlohmann::json{{"error", c.expected}}));
    }
}

TEST_F(DatabaseTest, UsersReachOnlyTheirOwnRecord) {
    const nlohmann::json other = SignUpAnonymous();
    const std::string otherRecord = "Users/" + other["localId"].get<std::string>();
    // Both records are filled first, so a refusal below concerns data that exists, and the
    // differing Gold values tell the two users apart.
    backend_->Seed(otherRecord + "/ProfileStats", {{"Gold", 1}});
    backend_->Seed(own_ + "/ProfileStats", {{"Gold", 2}});

    // The token's signature part replaced by another token's, and one that expired.
    const std::string tampered =
        token_.substr(0, token_.rfind('.')) +
        other["idToken"].get<std::string>().substr(other["idToken"].get<std::string>().rfind('.'));
    // An empty token stands for a caller who is not signed in. "Users" and the root are refused
    // even for reading, since they contain other users' records. The last four rows are places
    // that can be read publicly but not written through these routes.
    const struct {
        const char* method;
        std::string path;
        std::string token;
    } refused[] = {
        {"GET", otherRecord, token_},
        {"PUT", otherRecord + "/ProfileStats/Gold", token_},
        {"PATCH", "Users", token_},
        {"DELETE", otherRecord, token_},
        {"GET", own_, ""},
        {"PUT", own_ + "/ProfileStats/Gold", ""},
        {"GET", own_, tampered},
        {"GET", own_, "not-a-token"},
        {"GET", "Users", token_},
        {"GET", "", token_},
        {"GET", "Other", token_},
        {"PUT", "GameSettings/v5", token_},
        {"PUT", "GameSettings/v5", ""},
        {"PUT", "RemoteConfig", token_},
        {"PATCH", "RemoteConfig", ""},
    };
    for (const auto& c : refused) {
        // An update needs an object, and its path key aims at the other user's record from the
        // parent "Users", so the rule has to hold for what the key reaches as well as for the URL.
        // The other methods send a plain 5.
        const nlohmann::json body = std::string(c.method) == "PATCH"
                                        ? nlohmann::json{{other["localId"].get<std::string>() + "/X", 1}}
                                        : nlohmann::json(5);
        const Reply reply = Database(c.method, c.path, c.token, body);
        // Wrong owner, missing token, altered token and unknown place all get the same status and
        // text, so the reply does not tell which of them applied.
        EXPECT_EQ(reply.status, 401) << c.method << " " << c.path;
        EXPECT_EQ(reply.body, (nlohmann::json{{"error", "Permission denied"}}));
    }
    // The owner still reads Gold as 1, so neither the refused PUT of 5 nor the refused DELETE
    // touched the record.
    EXPECT_EQ(Database("GET", otherRecord + "/ProfileStats", other["idToken"]).body,
              (nlohmann::json{{"Gold", 1}}));

    // Moving the clock by a whole lifetime expires the token from SetUp, and the owner is then
    // refused like a stranger.
    AdvanceSeconds(IdTokens::kLifetimeSeconds);
    EXPECT_EQ(Database("GET", own_, token_).status, 401);
}

TEST_F(DatabaseTest, GameSettingsAreSeededFromContentAndReadableByAnyone) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Start reads it.
    std::ofstream(contentFolder_ / "game_settings.json")
        << R"({"v5": {"GameData": {"State": 3, "Cars": [{"ID": 1}]}}})";
    // The seed is read when the server starts, so the new file takes effect only through this
    // second start.
    Start();
    EXPECT_EQ(Database("GET", "GameSettings/v5/GameData/State", "").body, 3);
    EXPECT_EQ(Database("GET", "GameSettings/v5/GameData/Cars/0/ID", token_).body, 1);
    // The older remote configuration is public the same way.
    EXPECT_EQ(Database("GET", "RemoteConfig", "").status, 200);
    EXPECT_EQ(Database("GET", "RemoteConfig/Config/List", token_).status, 200);

    // A damaged seed leaves the stored game data as it was.
    std::ofstream(contentFolder_ / "game_settings.json") << R"({"v5": )";
    // The file now ends in the middle of its JSON. The server has to start all the same and go on
    // serving the State of 3 from the earlier seed.
    Start();
    EXPECT_EQ(Database("GET", "GameSettings/v5/GameData/State", "").body, 3);
}

TEST_F(DatabaseTest, ListenerSeesTheValueThenEveryChangeInOrder) {
    Database("PUT", own_ + "/Garage", token_, {{"Gold", 1}});
    EventReader reader(backend_->Origin(), "/" + own_ + "/Garage.json?auth=" + token_);
    // The first event is the value at the moment of opening. Without this wait the next write
    // could land before the stream is open, and the first event would already hold Gold 2.
    ASSERT_EQ(reader.WaitFor(1).size(), 1u);
    Database("PUT", own_ + "/Garage/Gold", token_, 2);
    Database("PATCH", own_ + "/Garage", token_, {{"Gems", 4}, {"List/0", "x"}});
    Database("PUT", own_, token_, {{"Garage", {{"XP", 9}}}});  // above the listened place
    Database("PUT", own_ + "/Elsewhere", token_, 1);           // beside it: no event
    Database("DELETE", own_ + "/Garage", token_);

    // Five events are the initial value and four changes. An event for "Elsewhere" would arrive
    // before the one for the delete and take its position, so the comparison would notice it.
    const std::vector<nlohmann::json> events = reader.WaitFor(5);
    // Paths are relative to the listened place. A PATCH stays one event with its keys as sent, a
    // write above arrives as a put of just the part below "/Garage", and a delete is a put of
    // null.
    const std::vector<nlohmann::json> expected = {
        {{"event", "put"}, {"data", {{"path", "/"}, {"data", {{"Gold", 1}}}}}},
        {{"event", "put"}, {"data", {{"path", "/Gold"}, {"data", 2}}}},
        {{"event", "patch"}, {"data", {{"path", "/"}, {"data", {{"Gems", 4}, {"List/0", "x"}}}}}},
        {{"event", "put"}, {"data", {{"path", "/"}, {"data", {{"XP", 9}}}}}},
        {{"event", "put"}, {"data", {{"path", "/"}, {"data", nullptr}}}},
    };
    EXPECT_EQ(events, expected);
}

TEST_F(DatabaseTest, StreamsEndWhenAccessIsDeniedOrTheTokenExpires) {
    const nlohmann::json other = SignUpAnonymous();
    // The token is valid but belongs to someone else, so the stream brings a single "cancel" and
    // no value.
    EventReader denied(backend_->Origin(),
                       "/Users/" + other["localId"].get<std::string>() + ".json?auth=" + token_);
    EXPECT_EQ(denied.WaitFor(1), (std::vector<nlohmann::json>{{{"event", "cancel"}, {"data", nullptr}}}));

    EventReader listening(backend_->Origin(), "/" + own_ + ".json?auth=" + token_);
    // The stream must be open before the clock moves. Otherwise the token would already be expired
    // on opening, which is the separate case at the end.
    ASSERT_EQ(listening.WaitFor(1).size(), 1u);
    AdvanceSeconds(IdTokens::kLifetimeSeconds);
    const std::vector<nlohmann::json> events = listening.WaitFor(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["event"], "auth_revoked");

    // An expired token gives "auth_revoked" in place of the first value, distinct from the
    // "cancel" for a record the user may not read.
    EventReader expired(backend_->Origin(), "/" + own_ + ".json?auth=" + token_);
    EXPECT_EQ(expired.WaitFor(1).at(0)["event"], "auth_revoked");
}

TEST_F(DatabaseTest, StoppingEndsOpenStreamsAndDataSurvivesARestart) {
    Database("PUT", own_ + "/Kept", token_, {{"a", 1}});
    // Held by pointer so that the reader can outlive the server's stop and still be destroyed
    // before the next start.
    auto reader = std::make_unique<EventReader>(backend_->Origin(), "/" + own_ + ".json?auth=" + token_);
    ASSERT_EQ(reader->WaitFor(1).size(), 1u);
    // The stream is still open here, so stopping has to end it from the server's side instead of
    // waiting for the client to leave.
    Stop();
    reader.reset();
    Start();
    // The token stays valid too: the secret is the installation's, not the process's.
    EXPECT_EQ(Database("GET", own_ + "/Kept", token_).body, (nlohmann::json{{"a", 1}}));
}

}  // namespace
}  // namespace backend
