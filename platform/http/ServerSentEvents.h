#pragma once
// Reads a server-sent event stream as it arrives, in pieces of any size, and hands out each event
// when its closing blank line has come.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct ServerSentEvent {
    std::string type;  // the "event" field; "message" when the event names none
    std::string data;  // the "data" lines joined by "\n"
};

class ServerSentEvents {
public:
    using Handler = std::function<void(const ServerSentEvent&)>;

    explicit ServerSentEvents(Handler handler) : handler_(std::move(handler)) {}

    void Feed(std::string_view bytes);

private:
    void Line(std::string_view line);

    Handler handler_;
    std::string pending_;  // the unfinished last line
    std::string type_;
    std::string data_;
    bool hasData_ = false;
};

}  // namespace platform
