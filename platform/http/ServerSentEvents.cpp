/*
 * Cuts the incoming bytes into lines and builds one event at a time from them. Feed keeps an
 * unfinished line in pending_ for the next call and gives each whole line to Line, which gathers
 * type and data until a blank line hands the event to the handler.
 */
#include "platform/http/ServerSentEvents.h"

namespace platform {

void ServerSentEvents::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t start = 0;
    for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string_view line(pending_.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        Line(line);
    }
    // The views given to Line point into pending_, so the used part goes only after the loop.
    pending_.erase(0, start);
}

void ServerSentEvents::Line(std::string_view line) {
    if (line.empty()) {
        if (hasData_ || !type_.empty()) {
            handler_(ServerSentEvent{type_.empty() ? "message" : type_, data_});
        }
        type_.clear();
        data_.clear();
        hasData_ = false;
        return;
    }
    if (line.front() == ':') {
        return;  // a comment, sent to keep the connection open
    }
    const std::size_t colon = line.find(':');
    const std::string_view field = line.substr(0, colon);
    // "data:a" and "data: a" both give "a"; a line without a colon is a field with an empty value.
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    if (!value.empty() && value.front() == ' ') {
        value.remove_prefix(1);
    }
    if (field == "event") {
        type_ = value;
    } else if (field == "data") {
        // An empty first line counts too: "data:" and then "data:x" give "\nx".
        if (hasData_) {
            data_ += '\n';
        }
        data_ += value;
        hasData_ = true;
    }
}

}  // namespace platform
