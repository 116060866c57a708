// The database's REST queries, shallow reads, silent writes and entity tags on a real server.

#include "backend/tests/BackendFixture.h"

namespace backend {
namespace {

// Each test gets its own backend, a newly signed-up user and two sets of data below that user's
// record. Scores is written through the REST interface with the user's token, while Stages is put
// in place directly through Seed.
class DatabaseQueryTest : public BackendFixture {
protected:
    void SetUp() override {
        Start();
        SignUpOwnUser();
        ASSERT_EQ(Database("PUT", own_ + "/Scores", token_, scores_).status, 200);
        backend_->Seed(own_ + "/ProfileStats/Stages", stages_);
    }
    // Paths are relative to the own user's record, and the query follows the token: Get("/Scores",
    // "shallow=true") asks for "/Users/<uid>/Scores.json?auth=<token>&shallow=true".
    Reply Get(const std::string& path, const std::string& query, const httplib::Headers& headers = {}) {
        return Send("GET", "/" + own_ + path + ".json?auth=" + token_ + (query.empty() ? "" : "&" + query),
                    "", "", headers);
    }

    // Integer keys, text keys and mixed value types make both orders visible. By key the children
    // run 9, 10, a, b, c, d, e. By value they run e (false), c (true), 10 (1), 9 (2), b (3), a
    // (10), d ("x").
    const nlohmann::json scores_ = {{"a", 10},   {"b", 3},   {"9", 2},    {"10", 1},
                                    {"c", true}, {"d", "x"}, {"e", false}};
    // As an array its children have the keys "0" to "3". By HighestWave they run 3 (missing), 0
    // and 2 (both 5, so the key decides), then 1 (12). Won is missing from 2 and 3.
    const nlohmann::json stages_ = {{{"ID", "Stage1"}, {"HighestWave", 5}, {"Won", true}},
                                    {{"ID", "Stage2"}, {"HighestWave", 12}, {"Won", false}},
                                    {{"ID", "Stage3"}, {"HighestWave", 5}},
                                    {{"ID", "Stage4"}}};
};

TEST_F(DatabaseQueryTest, EachParameterAloneAndCombined) {
    const nlohmann::json& s = stages_;
    // Member order does not count when JSON objects are compared, so the sorting shows in which
    // children a limit or range keeps. For example, "$value" with startAt=3 leaves b, a and d, and
    // limitToLast=1 then keeps d. A missing child sorts as null, which is why endAt=null on Won
    // keeps 2 and 3. Won from true on keeps just key 0 and so reads as an array, while Won equal
    // to false keeps just key 1 and stays an object.
    const struct {
        const char* path;
        const char* query;
        nlohmann::json expected;
    } cases[] = {
        // "$key": integer keys first in number order, then texts.
        {"/Scores", R"(orderBy="$key")", scores_},
        {"/Scores", R"(orderBy="$key"&limitToFirst=2)", {{"9", 2}, {"10", 1}}},
        {"/Scores", R"(orderBy="$key"&limitToLast=2)", {{"d", "x"}, {"e", false}}},
        {"/Scores", R"(orderBy="$key"&startAt="a"&endAt="c")", {{"a", 10}, {"b", 3}, {"c", true}}},
        {"/Scores", R"(orderBy="$key"&startAt="10"&limitToFirst=2)", {{"10", 1}, {"a", 10}}},
        {"/Scores", R"(orderBy="$key"&equalTo="b")", {{"b", 3}}},
        // "$value": false, true, numbers, texts.
        {"/Scores", R"(orderBy="$value"&limitToFirst=3)", {{"e", false}, {"c", true}, {"10", 1}}},
        {"/Scores", R"(orderBy="$value"&startAt=2&endAt=10)", {{"9", 2}, {"b", 3}, {"a", 10}}},
        {"/Scores", R"(orderBy="$value"&equalTo=true)", {{"c", true}}},
        {"/Scores", R"(orderBy="$value"&startAt="a")", {{"d", "x"}}},
        {"/Scores", R"(orderBy="$value"&endAt=false)", {{"e", false}}},
        {"/Scores", R"(orderBy="$value"&startAt=3&limitToLast=1)", {{"d", "x"}}},
        // A child: missing values first, equal values by key.
        {"/ProfileStats/Stages", R"(orderBy="HighestWave")", stages_},
        {"/ProfileStats/Stages", R"(orderBy="HighestWave"&limitToFirst=2)", {{"3", s[3]}, {"0", s[0]}}},
        {"/ProfileStats/Stages", R"(orderBy="HighestWave"&startAt=5&endAt=5)", {{"0", s[0]}, {"2", s[2]}}},
        {"/ProfileStats/Stages", R"(orderBy="HighestWave"&equalTo=12)", {{"1", s[1]}}},
        {"/ProfileStats/Stages", R"(orderBy="HighestWave"&limitToLast=1)", {{"1", s[1]}}},
        {"/ProfileStats/Stages", R"(orderBy="Won"&equalTo=false)", {{"1", s[1]}}},
        // Kept keys that are exactly 0..n-1 read as an array, as every read does.
        {"/ProfileStats/Stages", R"(orderBy="Won"&startAt=true)", nlohmann::json::array({s[0]})},
        {"/ProfileStats/Stages", R"(orderBy="Won"&endAt=null)", {{"2", s[2]}, {"3", s[3]}}},
        {"/ProfileStats/Stages",
         R"(orderBy="ID"&startAt="Stage2"&limitToFirst=2)",
         {{"1", s[1]}, {"2", s[2]}}},
        {"/ProfileStats/Stages", R"(orderBy="ID"&equalTo="Stage9")", nlohmann::json::object()},
        {"/ProfileStats/Stages", R"(orderBy="ID"&limitToFirst=2)", {s[0], s[1]}},
        // Shallow: objects' children as true, a value as itself.
        {"", "shallow=true", {{"Scores", true}, {"ProfileStats", true}}},
        {"/Scores/a", "shallow=true", 10},
        {"/Missing", "shallow=true", nullptr},
        // The emulator's namespace parameter changes nothing.
        {"/Scores/d", "ns=brackwyn-local", "x"},
    };
    for (const auto& c : cases) {
        const Reply reply = Get(c.path, c.query);
        // A missing path is no error either: it answers 200 with null.
        EXPECT_EQ(reply.status, 200) << c.path << "?" << c.query << ": " << reply.text;
        EXPECT_EQ(reply.body, c.expected) << c.path << "?" << c.query;
    }
}

TEST_F(DatabaseQueryTest, QueriesThatMakeNoSenseAreRefusedWithTheirReason) {
    // The messages are compared in full, so a change of wording in the server breaks this test.
    // expected is a std::string because the index message contains own_, known only at run time.
    // That row also shows that ordering by a child needs an index for the path: Gold under Scores
    // has none, while the test above orders Stages by HighestWave, Won and ID.
    const struct {
        const char* path;
        const char* query;
        std::string expected;
    } cases[] = {
        {"/Scores", "limitToFirst=1", "orderBy must be defined when other query parameters are defined"},
        {"/Scores", "orderBy=$key", "orderBy must be a valid JSON encoded path"},
        {"/Scores", R"(orderBy="Gold")",
         R"(Index not defined, add ".indexOn": "Gold", for path "/)" + own_ + R"(/Scores", to the rules)"},
        {"/Scores", R"(orderBy="a.b")", R"(orderBy must be "$key", "$value" or a child path, not "a.b")"},
        {"/Scores", R"(orderBy="$key"&startAt=1)",
         "when ordering by \"$key\", startAt, endAt and equalTo must be texts"},
        {"/Scores", R"(orderBy="$value"&limitToFirst=0)", "limitToFirst must be a positive integer"},
        {"/Scores", R"(orderBy="$value"&limitToLast=-1)", "limitToLast must be a positive integer"},
        {"/Scores", R"(orderBy="$value"&limitToLast=two)", "limitToLast must be a positive integer"},
        {"/Scores", R"(orderBy="$value"&limitToFirst=1&limitToLast=1)",
         "limitToFirst and limitToLast cannot be combined"},
        {"/Scores", R"(orderBy="$value"&equalTo=1&startAt=0)",
         "equalTo cannot be combined with startAt or endAt"},
        {"/Scores", R"(orderBy="$value"&startAt={"a":1})",
         "startAt must be a JSON number, text, boolean or null"},
        {"/Scores", R"(orderBy="$key"&shallow=true)",
         "shallow cannot be combined with orderBy or its limits"},
    };
    for (const auto& c : cases) {
        const Reply reply = Get(c.path, c.query);
        EXPECT_EQ(reply.status, 400) << c.query;
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        EXPECT_EQ(reply.body, (nlohmann::json{{"error", c.expected}})) << c.query;
    }
}

TEST_F(DatabaseQueryTest, SilentWritesAnswerNothingAndStillWrite) {
    const Reply put = Send("PUT", "/" + own_ + "/Silent.json?print=silent&auth=" + token_, R"({"a": 1})");
    EXPECT_EQ(put.status, 204);
    EXPECT_EQ(put.text, "");
    EXPECT_EQ(Send("PATCH", "/" + own_ + "/Silent.json?print=silent&auth=" + token_, R"({"b": 2})").status,
              204);
    // Silent applies to reads as well: the value exists by now, yet the body is empty.
    EXPECT_EQ(Get("/Silent", "print=silent").text, "");
    // Finding both members proves that the silent writes were stored and that PATCH merged into
    // what PUT had written.
    EXPECT_EQ(Get("/Silent", "").body, (nlohmann::json{{"a", 1}, {"b", 2}}));
    // A refusal is still told.
    EXPECT_EQ(Send("PUT", "/Users/other/Silent.json?print=silent&auth=" + token_, "1").status, 401);
}

TEST_F(DatabaseQueryTest, EntityTagsMakeWritesConditional) {
    // The server adds an ETag to a plain read just when this header asks for one; the same read
    // without it, a few lines down, has none.
    const httplib::Headers askTag = {{"X-Firebase-ETag", "true"}};
    const Reply read = Get("/Scores/a", "", askTag);
    const std::string tag = read.Header("ETag");
    ASSERT_FALSE(tag.empty());
    EXPECT_EQ(Get("/Scores/b", "", askTag).Header("ETag") == tag, false);
    // A path with no value has the fixed tag "null_etag", which the end of this test uses as a
    // condition.
    EXPECT_EQ(Get("/Missing", "", askTag).Header("ETag"), "null_etag");
    EXPECT_EQ(Get("/Scores/a", "").Header("ETag"), "");

    const std::string target = "/" + own_ + "/Scores/a.json?auth=" + token_;
    // The tag still matches the stored 10, so 11 is written. The answer carries the new value's
    // tag although this request did not ask for one, so a client can chain its next conditional
    // write without another read.
    const Reply written = Send("PUT", target, "11", "application/json", {{"if-match", tag}});
    EXPECT_EQ(written.status, 200);
    EXPECT_EQ(written.body, 11);
    EXPECT_EQ(written.Header("ETag"), Get("/Scores/a", "", askTag).Header("ETag"));

    // The tag read before that write is stale now: nothing is written, the current value and tag come back.
    for (const char* method : {"PUT", "DELETE"}) {
        // Both methods send the tag of the old 10 while 11 is stored. DELETE goes through the same
        // check, and its body is dropped by Send.
        const Reply stale = Send(method, target, "12", "application/json", {{"if-match", tag}});
        EXPECT_EQ(stale.status, 412) << method;
        EXPECT_EQ(stale.body, 11) << method;
        EXPECT_EQ(stale.Header("ETag"), written.Header("ETag")) << method;
    }
    // Neither refused request may have changed anything.
    EXPECT_EQ(Get("/Scores/a", "").body, 11);
    // With the current tag the delete goes through, which empties the path for the "null_etag"
    // writes below.
    EXPECT_EQ(Send("DELETE", target, "", "", {{"if-match", written.Header("ETag")}}).status, 200);
    EXPECT_EQ(Get("/Scores/a", "").body, nullptr);
    // "null_etag" writes only where nothing is yet.
    EXPECT_EQ(Send("PUT", target, "1", "application/json", {{"if-match", "null_etag"}}).status, 200);
    // The write just before stored 1, so the same condition no longer holds and 2 is refused.
    EXPECT_EQ(Send("PUT", target, "2", "application/json", {{"if-match", "null_etag"}}).status, 412);
    // PATCH does not take if-match at all. Scores still has children, so a mere mismatch would
    // have answered 412; the 400 refuses the request itself.
    EXPECT_EQ(Send("PATCH", "/" + own_ + "/Scores.json?auth=" + token_, R"({"a": 3})", "application/json",
                   {{"if-match", "null_etag"}})
                  .status,
              400);
}

}  // namespace
}  // namespace backend
