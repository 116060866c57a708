/*
 * Checks the parts of the HTTP layer that work on text alone, without a server. Fields are escaped
 * into queries and form bodies, a stream of server-sent events is cut back into whole events, and
 * addresses are split into host and port. Most tests run a table of inputs through one function
 * and compare the exact result.
 */
#include <gtest/gtest.h>

#include "platform/http/HttpRequest.h"
#include "platform/http/Reachability.h"
#include "platform/http/ServerSentEvents.h"

namespace platform {
namespace {

TEST(HttpRequestTest, QueriesAreEscapedAndJoinedToTheAddress) {
    // A query is joined with ? or, when the address already has one, with &; a bare ? at the end
    // takes it directly. Repeated names are kept. Escaping works on UTF-8 bytes, so é becomes
    // %C3%A9, and a space becomes %20, not +.
    const struct {
        const char* url;
        HttpFields query;
        const char* expected;
    } cases[] = {
        {"https://h/json", {}, "https://h/json"},
        {"https://h/json", {{"a", "1"}, {"b", "2"}}, "https://h/json?a=1&b=2"},
        {"https://h/json?", {{"a", "1"}}, "https://h/json?a=1"},
        {"https://h/json?x=0", {{"a", "1"}}, "https://h/json?x=0&a=1"},
        {"https://h/", {{"a", "1"}, {"a", "2"}}, "https://h/?a=1&a=2"},
        {"https://h/", {{"q&r", "x=y&z"}}, "https://h/?q%26r=x%3Dy%26z"},
        {"https://h/", {{"name", "ب é +/?#"}}, "https://h/?name=%D8%A8%20%C3%A9%20%2B%2F%3F%23"},
        {"https://h/", {{"safe", "AZaz09-._~"}}, "https://h/?safe=AZaz09-._~"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithQuery(c.url, c.query), c.expected);
    }
}

TEST(HttpRequestTest, FormPostEncodesFieldsInOrder) {
    const HttpRequest request = HttpRequest::FormPost("https://h/SaveTransactions",
                                                      {{"token", "t=1&2"}, {"gameVersion", "1.0"}, {"a", ""}},
                                                      std::chrono::seconds(60));
    EXPECT_EQ(request.method, HttpMethod::Post);
    // The = and & inside the token are escaped, so "t=1&2" becomes t%3D1%262 and cannot be read as
    // further fields. An empty value keeps its name and =.
    EXPECT_EQ(request.body, "token=t%3D1%262&gameVersion=1.0&a=");
    EXPECT_EQ(request.timeout, std::chrono::seconds(60));
    EXPECT_EQ(request.headers,
              std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded; charset=utf-8"});
}

TEST(HttpRequestTest, ServerSentEventsArriveWholeWhateverTheChunks) {
    const std::string stream =
        ": comment\r\n"
        "event: put\r\n"
        "data: {\"path\": \"/\", \"data\": 1}\r\n"
        "\r\n"
        "event: keep-alive\n"
        "data: null\n"
        "\n"
        "data: first\n"
        "data:second\n"
        "\n";
    // One chunk holds everything, single bytes split each \r\n pair, and sevens cut in the middle
    // of lines. The events must come out the same each time.
    for (std::size_t chunk : {stream.size(), std::size_t{1}, std::size_t{7}}) {
        std::vector<ServerSentEvent> events;
        ServerSentEvents parser([&events](const ServerSentEvent& event) { events.push_back(event); });
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            parser.Feed(std::string_view(stream).substr(at, chunk));
        }
        // The comment line makes no event, so the four groups of lines give three.
        ASSERT_EQ(events.size(), 3u) << chunk;
        EXPECT_EQ(events[0].type, "put");
        EXPECT_EQ(events[0].data, "{\"path\": \"/\", \"data\": 1}");
        EXPECT_EQ(events[1].type, "keep-alive");
        EXPECT_EQ(events[1].data, "null");
        // An event without a type of its own gets the default "message", and the earlier
        // "keep-alive" does not carry over.
        EXPECT_EQ(events[2].type, "message");
        // Several data lines are joined by a newline, and the space after the colon is optional.
        EXPECT_EQ(events[2].data, "first\nsecond");
    }
}

TEST(ReachabilityTest, AddressesGiveTheirHostAndPortAndLoopbackNeedsNoNetwork) {
    const struct {
        const char* url;
        const char* host;  // null: not an HTTP address
        int port;
        bool local;
    } cases[] = {
        {"http://127.0.0.1:8123/database", "127.0.0.1", 8123, true},
        {"http://localhost/", "localhost", 80, true},
        {"http://[::1]:9000", "::1", 9000, true},
        {"https://db.example.org/", "db.example.org", 443, false},
        {"https://10.1.2.3:8443/x?y=1", "10.1.2.3", 8443, false},
        {"ftp://db.example.org/", nullptr, 0, false},
        {"not an address", nullptr, 0, false},
        {"", nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<UrlHost> found = UrlHostOf(c.url);
        // Stops unless a host was found exactly where one is expected, so c.host is not null
        // inside the block below.
        ASSERT_EQ(found.has_value(), c.host != nullptr);
        if (found) {
            EXPECT_EQ(found->host, c.host);
            EXPECT_EQ(found->port, c.port);
            EXPECT_EQ(IsLocalHost(found->host), c.local);
            // Reachability is checked for local hosts alone, since the answer for others depends
            // on the network of the machine running the test.
            if (c.local) {
                EXPECT_TRUE(NetworkReachable(found->host));
            }
        }
    }
}

}  // namespace
}  // namespace platform
