#pragma once
// What the game asks before it goes online: where a service's address points, and whether the
// device has a network to reach it by.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct UrlHost {
    std::string host;  // a name or an address; an IPv6 address without its brackets
    int port = 0;      // as given, else the scheme's own (80, 443)
};

// The host and port of an HTTP or HTTPS address; none when it is not one.
std::optional<UrlHost> UrlHostOf(const std::string& url);

// True for localhost, 127.0.0.0/8 and ::1, where the local backend listens.
bool IsLocalHost(std::string_view host);

// Whether the device could reach `host` at all: a loopback host always, any other while some
// network interface besides loopback is up. Says nothing of whether the host answers.
bool NetworkReachable(std::string_view host);

}  // namespace platform
