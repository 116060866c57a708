/*
 * Splits a URL into the host and port a probe needs, and judges from the local interfaces whether
 * a network is present. NetworkReachable sends nothing, so true does not mean that the host
 * answers; HttpClient::Probe tests that.
 */
#include "platform/http/Reachability.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>

namespace platform {

std::optional<UrlHost> UrlHostOf(const std::string& url) {
    CURLU* parsed = curl_url();
    std::optional<UrlHost> found;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // The default-port flag fills in a port the URL omits, so https without one gives 443. A
    // failure at any step leaves the result empty, and the later strings null, which curl_free
    // accepts.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        const std::string_view kind = scheme;
        std::string_view name = host;
        // libcurl returns IPv6 hosts in brackets; "[::1]" becomes "::1", the form Probe expects.
        if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
            name = name.substr(1, name.size() - 2);
        }
        if ((kind == "http" || kind == "https") && !name.empty()) {
            found = UrlHost{std::string(name), std::atoi(port)};
        }
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return found;
}

bool NetworkReachable(std::string_view host) {
    if (IsLocalHost(host)) {
        return true;
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool up = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !up; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        const bool hasAddress = entry->ifa_addr != nullptr && (entry->ifa_addr->sa_family == AF_INET ||
                                                               entry->ifa_addr->sa_family == AF_INET6);
        up = hasAddress && (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0 &&
             (entry->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(interfaces);
    return up;
}

}  // namespace platform
