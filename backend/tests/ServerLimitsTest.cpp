// The server as a hostile or a busy client meets it: every attack is answered with a clear refusal
// where one is due, and a read of the player's own record still answers afterwards.

#include <functional>

#include "backend/tests/BackendFixture.h"
#include "engine/core/Log.h"

namespace backend {
namespace {

// Only the opening brackets: the depth is what an attacker pays for, and a million of them fit the
// smallest body limit.
std::string Nested(std::size_t depth) {
    return std::string(depth, '[');
}

// The status code of a raw HTTP answer, or 0 when none came.
int StatusOf(const std::string& answer) {
    // "HTTP/1.1 " takes nine characters and the code the next three, hence the minimum of 12:
    // "HTTP/1.1 408 Request Timeout" gives 408. An empty or cut-off answer gives 0, which no
    // expected status equals.
    return answer.starts_with("HTTP/1.1 ") && answer.size() >= 12 ? std::stoi(answer.substr(9, 3)) : 0;
}

// Puts a real server under malformed, slow and excessive traffic and checks both the refusal and
// that a normal read still works. There is no SetUp: each test picks its limits first and then
// calls StartWithUser, which also stores the value 1 at "/Kept". ExpectReadAnswers relies on that
// value, so an attack may rewrite it only with 1. RawConnection is used where a request must stay
// unfinished or never be sent, Send and EventReader where complete requests do.
class ServerLimitsTest : public BackendFixture {
protected:
    // Short limits, so that slow and idle clients are dropped within the
    BackendSettings LimitSettings() const {
        // Starts from the common test settings and shortens only the two time limits. Both must
        // stay below the two seconds that the slow header case spends sending.
        BackendSettings settings = TestSettings();
        settings.headSeconds = 1.5;
        settings.bodySeconds = 1.0;
        return settings;
    }
    void StartWithUser(const BackendSettings& settings) {
        Start(settings);
        SignUpOwnUser();
        // A fatal assertion in a helper leaves only the helper, so the caller carries on and its
        // own checks fail as well.
        ASSERT_EQ(Database("PUT", own_ + "/Kept", token_, 1).status, 200);
    }
    void ExpectReadAnswers(const std::string& after) {
        const Reply read = Database("GET", own_ + "/Kept", token_);
        EXPECT_EQ(read.status, 200) << "after " << after;
        EXPECT_EQ(read.body, 1) << "after " << after;
    }
    // Closed connections leave the server's count as soon as it reads their end, which is not at
    // once: waits, a bounded while, until a new one is admitted again.
    void ExpectRoomAfterClosing() {
        // The pauses alone add up to five seconds over 500 attempts, after which the helper
        // reports a failure instead of hanging.
        for (int attempt = 0; attempt < 500; ++attempt) {
            // Each attempt needs a new connection, because admission is decided per connection.
            // "Connection: close" makes the server end it after the answer, so the probe does not
            // keep the place it is testing for.
            RawConnection probe(backend_->Port());
            probe.Send("GET " + OwnTarget("/Kept") + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            // A refusal or a missing answer (0) means the old connections are still counted, so it
            // leads to another attempt.
            if (StatusOf(probe.Received(5)) == 200) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no connection was admitted after the others closed";
    }
    std::string OwnTarget(const std::string& below = "") const {
        return "/" + own_ + below + ".json?auth=" + token_;
    }
};

TEST_F(ServerLimitsTest, DeeplyNestedJsonIsRefusedOnEveryRouteThatReadsJson) {
    StartWithUser(LimitSettings());
    const std::string key = "?key=" + backend_->Settings().apiKey;
    // Routes of the database, accounts, tokens, analytics and crash reports are all listed, since
    // each takes a JSON body from the client. A new route that reads JSON belongs here too.
    const struct {
        const char* method;
        std::string target;
    } routes[] = {
        {"PUT", OwnTarget("/Deep")},
        {"PATCH", OwnTarget()},
        {"POST", OwnTarget("/Log")},
        {"POST", "/identitytoolkit/v1/accounts:signUp" + key},
        {"POST", "/identitytoolkit.googleapis.com/v1/accounts:update" + key},
        {"POST", "/securetoken.googleapis.com/v1/token" + key},
        {"POST", "/analytics/mp/collect?api_secret=" + backend_->Settings().analyticsSecret},
        {"POST", "/crash/v1/reports"},
    };
    // Capturing starts after the server is up and the user exists, so the count below covers only
    // the requests of the loop.
    engine::LogCapture log;
    for (const std::size_t depth : {std::size_t{100000}, std::size_t{1000000}}) {
        const std::string body = Nested(depth);
        for (const auto& route : routes) {
            const Reply reply = Send(route.method, route.target, body);
            const std::string described = std::string(route.method) + " " + route.target.substr(0, 30);
            EXPECT_EQ(reply.status, 400) << described;
            // The text is searched for in the whole dumped reply, so the check does not depend on
            // where a route puts its error message.
            EXPECT_NE(reply.body.dump().find("nested deeper than 64 levels"), std::string::npos)
                << described << ": " << reply.body;
            ExpectReadAnswers(described);
        }
    }
    // One warning for each refused request: two depths times eight routes make 16. The successful
    // reads in between must add none.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2 * std::size(routes));
    // Nesting within the bound is not refused for its depth.
    EXPECT_EQ(
        Send("POST", "/crash/v1/reports", R"({"reports": )" + Nested(60) + std::string(60, ']') + "}").status,
        204);
}

TEST_F(ServerLimitsTest, HostileAndBusyClientsLeaveTheServerAnswering) {
    using Settle = std::function<void(BackendSettings&)>;
    using Attack = std::function<void()>;
    const Settle asIs = [](BackendSettings&) {};
    // The attacks capture this, not copies, so they see the own_, token_ and backend_ that
    // StartWithUser sets just before they run. A row's settle function changes the limits while
    // the server can still be given them.
    const struct {
        const char* name;
        Settle settle;
        Attack attack;
    } cases[] = {
        {"200 open listeners", asIs,
         [this] {
             std::vector<std::unique_ptr<EventReader>> listeners;
             for (int i = 0; i < 200; ++i) {
                 listeners.push_back(std::make_unique<EventReader>(backend_->Origin(), OwnTarget()));
             }
             // Waiting for the first event of every listener proves that all 200 streams are open
             // together before the read and the write below.
             for (const auto& listener : listeners) {
                 ASSERT_EQ(listener->WaitFor(1).size(), 1u);
             }
             ExpectReadAnswers("opening 200 listeners");
             // The value is 1 already and stays 1 for the later read. Writing an equal value still
             // counts as a change, so each listener gets a second event.
             ASSERT_EQ(Database("PUT", own_ + "/Kept", token_, 1).status, 200);
             for (const auto& listener : listeners) {
                 EXPECT_EQ(listener->WaitFor(2).size(), 2u);
             }
         }},
        {"64 slow clients sending one header line a second", asIs,
         [this] {
             std::vector<std::unique_ptr<RawConnection>> slow;
             for (int i = 0; i < 64; ++i) {
                 slow.push_back(std::make_unique<RawConnection>(backend_->Port()));
                 // Only the request line is sent. The empty line that would end the head never
                 // follows, so these requests stay incomplete.
                 slow.back()->Send("GET /" + own_ + ".json HTTP/1.1\r\n");
             }
             // Two rounds take two seconds, more than the 1.5 allowed for a head. The limit covers
             // the head as a whole: a new line each second does not extend it.
             for (int second = 0; second < 2; ++second) {
                 ExpectReadAnswers("slow header lines");
                 std::this_thread::sleep_for(std::chrono::seconds(1));
                 for (const auto& client : slow) {
                     client->Send("X-Slow: " + std::to_string(second) + "\r\n");
                 }
             }
             // The answers are collected only now, after the limit has passed. A client that has
             // begun a head is told why with a 408, unlike the silent ones in the idle case.
             for (const auto& client : slow) {
                 const std::string answer = client->Received(5);
                 EXPECT_EQ(StatusOf(answer), 408) << answer;
                 EXPECT_NE(answer.find("the request head took longer than 1.5 s"), std::string::npos)
                     << answer;
             }
         }},
        {"a body sent too slowly", asIs,
         [this] {
             RawConnection client(backend_->Port());
             // The header announces ten bytes but only the two of "12" are sent. The head is
             // complete, so the body's own limit of one second applies, not the one for the head.
             client.Send("PUT " + OwnTarget("/Slow") +
                         " HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n12");
             ExpectReadAnswers("half a body");
             const std::string answer = client.Received(5);
             EXPECT_EQ(StatusOf(answer), 408) << answer;
             EXPECT_NE(answer.find("the body took longer than 1 s"), std::string::npos)
                 << "[" << answer << "]";
         }},
        {"64 idle connections", asIs,
         [this] {
             std::vector<std::unique_ptr<RawConnection>> idle;
             for (int i = 0; i < 64; ++i) {
                 // Nothing is ever sent on these, so there is no request to answer when their time
                 // runs out.
                 idle.push_back(std::make_unique<RawConnection>(backend_->Port()));
             }
             ExpectReadAnswers("64 idle connections");
             // Dropped once the time for a request head has passed, without an answer.
             EXPECT_EQ(idle.front()->Received(5), "");
         }},
        {"a 1 MiB form to a function", asIs,
         [this] {
             // The function answers the length of the field it was given, so the reply of 1048576
             // shows that the form arrived uncut. Find's result is used directly because the form
             // below contains that field.
             backend_->RegisterFunction("SaveTransactions", [](const FunctionCall& call) {
                 return FunctionReply{200, std::to_string(call.fields.Find("transactionManager")->size())};
             });
             const std::string queue(1 << 20, 'q');
             const Reply reply = Send("POST", "/functions/SaveTransactions",
                                      "token=" + token_ + "&transactionManager=" + queue,
                                      "application/x-www-form-urlencoded");
             EXPECT_EQ(reply.status, 200);
             EXPECT_EQ(reply.body, 1 << 20);
         }},
        {"a body over the route's limit",
         [](BackendSettings& settings) { settings.databaseBodyBytes = 64 * 1024; },
         [this] {
             // The two quotation marks count as well: 65536 letters make a body of 65538 bytes,
             // two over the limit set for this row.
             const Reply reply = Send("PUT", OwnTarget("/Big"), "\"" + std::string(64 * 1024, 'b') + "\"");
             EXPECT_EQ(reply.status, 413);
             EXPECT_EQ(reply.body["error"], "Refused: the body is larger than this route's 65536 bytes");
             // The same body fits a route with a larger limit.
             EXPECT_EQ(Send("POST", "/functions/Unknown", std::string(64 * 1024, 'b')).status, 404);
         }},
        {"more connections than allowed", [](BackendSettings& settings) { settings.maxConnections = 8; },
         [this] {
             std::vector<std::unique_ptr<RawConnection>> open;
             for (int i = 0; i < 8; ++i) {
                 open.push_back(std::make_unique<RawConnection>(backend_->Port()));
             }
             // The eight silent connections already fill the limit, so this ninth is the one
             // refused. That has to be seen before their time for a head runs out and frees places
             // again.
             RawConnection refused(backend_->Port());
             refused.Send("GET " + OwnTarget("/Kept") + " HTTP/1.1\r\nHost: x\r\n\r\n");
             const std::string answer = refused.Received(5);
             EXPECT_EQ(StatusOf(answer), 503) << answer;
             EXPECT_NE(answer.find("too many open connections (at most 8)"), std::string::npos) << answer;
             // Closing from the client's side is what frees the places here. Without it the helper
             // would be waiting for the idle connections to time out.
             open.clear();
             ExpectRoomAfterClosing();
         }},
        {"more connections from one address than allowed",
         [](BackendSettings& settings) { settings.maxConnectionsPerClient = 8; },
         [this] {
             // All of these come from the same machine and so share one address, which reaches the
             // limit per client while the general limit is left as it was.
             std::vector<std::unique_ptr<RawConnection>> open;
             for (int i = 0; i < 8; ++i) {
                 open.push_back(std::make_unique<RawConnection>(backend_->Port()));
             }
             RawConnection refused(backend_->Port());
             // Nothing was sent on this connection, so the 503 answers the connecting itself, not
             // a request.
             EXPECT_EQ(StatusOf(refused.Received(5)), 503);
             open.clear();
             ExpectRoomAfterClosing();
         }},
        {"more streams than allowed", [](BackendSettings& settings) { settings.maxStreams = 1; },
         [this] {
             auto first = std::make_unique<EventReader>(backend_->Origin(), OwnTarget());
             ASSERT_EQ(first->WaitFor(1).size(), 1u);
             // The Accept header is what asks for a stream. Sent as an ordinary request, the
             // refusal can be read as a status and a JSON body.
             const Reply refused = Send("GET", OwnTarget(), "", "", {{"Accept", "text/event-stream"}});
             EXPECT_EQ(refused.status, 503);
             EXPECT_EQ(refused.body["error"], "Refused: too many open streams (at most 1)");
             // A listener whose client left frees its place at once.
             first.reset();
             bool reopened = false;
             // The server may need a moment to notice that the first client left, hence up to 100
             // short tries. Each reader is destroyed at the end of its round, so a failed try does
             // not hold the only place, and just a "put" counts as opened.
             for (int attempt = 0; attempt < 100 && !reopened; ++attempt) {
                 EventReader next(backend_->Origin(), OwnTarget());
                 const std::vector<nlohmann::json> events = next.WaitFor(1, 0.1);
                 reopened = !events.empty() && events[0]["event"] == "put";
             }
             EXPECT_TRUE(reopened);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings for each row keep one row's lowered limit from reaching the next. They
        // must be settled before StartWithUser, which starts the server with them.
        BackendSettings settings = LimitSettings();
        c.settle(settings);
        StartWithUser(settings);
        c.attack();
        // The final read runs after every attack, including those that return early on a failed
        // assertion, because such an assertion leaves only the lambda.
        ExpectReadAnswers(c.name);
    }
}

}  // namespace
}  // namespace backend
