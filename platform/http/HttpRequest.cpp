/*
 * Builds requests and encodes their queries and forms as plain text work, with no network access.
 * Get and FormPost pass their fields through FormEncode, which escapes each side with UrlEncode,
 * so callers give raw text; text escaped beforehand would be escaped twice. Header looks up a
 * reply's fields by a scan in arrival order.
 */
#include "platform/http/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace platform {

HttpRequest HttpRequest::Get(std::string url, const HttpFields& query, std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.url = WithQuery(std::move(url), query);
    request.timeout = timeout;
    return request;
}

HttpRequest HttpRequest::FormPost(std::string url, const HttpFields& fields, std::chrono::seconds timeout) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.headers.push_back("Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    request.body = FormEncode(fields);
    request.timeout = timeout;
    return request;
}

HttpRequest HttpRequest::Json(HttpMethod method, std::string url, std::string json,
                              std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.method = method;
    request.url = std::move(url);
    // An empty body gets no Content-Type, since there is nothing to describe.
    if (!json.empty()) {
        request.headers.push_back("Content-Type: application/json; charset=utf-8");
    }
    request.body = std::move(json);
    request.timeout = timeout;
    return request;
}

std::string HttpResponse::Header(std::string_view name) const {
    const auto sameLetters = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // The casts matter: std::tolower is undefined for negative values, which a
                   // plain char can hold for bytes above 127.
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [header, value] : headers) {
        if (sameLetters(header, name)) {
            return value;
        }
    }
    return {};
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            // Works byte by byte, high half first: a space (0x20) becomes "%20", not "+", and a
            // two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9".
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        }
    }
    return encoded;
}

std::string FormEncode(const HttpFields& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += UrlEncode(name);
        encoded += '=';
        encoded += UrlEncode(value);
    }
    return encoded;
}

std::string WithQuery(std::string url, const HttpFields& query) {
    if (query.empty()) {
        return url;
    }
    // With b=2 to add, "/a" becomes "/a?b=2", "/a?x=1" becomes "/a?x=1&b=2", and "/a?" gets no
    // second separator. back() has a character to read here because a "?" was found.
    if (url.find('?') == std::string::npos) {
        url += '?';
    } else if (url.back() != '?' && url.back() != '&') {
        url += '&';
    }
    return url + FormEncode(query);
}

}  // namespace platform
