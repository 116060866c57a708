/*
 * Keeps routes in the order they were added and finds the first that fits a method and path. Add
 * splits a pattern at its first star into prefix and suffix, so Find only has to compare the ends
 * and cut out the capture. As the first fit wins, a narrow route must be added before a broader
 * one that also fits.
 */
#include "backend/Router.h"

#include <algorithm>

namespace backend {

void Router::Add(std::string method, std::string_view pattern, std::size_t bodyLimit, Handler handler) {
    // Without a star the prefix stays the whole pattern, which Find tests for equality.
    Route route{std::move(method), std::string(pattern), "", Route::Placeholder::None,
                bodyLimit,         std::move(handler)};
    if (const std::size_t star = pattern.find('*'); star != std::string_view::npos) {
        const bool path = pattern.substr(star, 2) == "**";
        route.prefix = pattern.substr(0, star);
        route.suffix = pattern.substr(star + (path ? 2 : 1));
        route.placeholder = path ? Route::Placeholder::Path : Route::Placeholder::Segment;
    }
    routes_.push_back(std::move(route));
}

std::optional<Router::Match> Router::Find(std::string_view method, std::string_view path) const {
    for (const Route& route : routes_) {
        if (route.method != method) {
            continue;
        }
        if (route.placeholder == Route::Placeholder::None) {
            if (path == route.prefix) {
                return Match{&route, {}};
            }
            continue;
        }
        if (path.size() <= route.prefix.size() + route.suffix.size() || !path.starts_with(route.prefix) ||
            !path.ends_with(route.suffix)) {
            continue;
        }
        const std::string_view capture =
            path.substr(route.prefix.size(), path.size() - route.prefix.size() - route.suffix.size());
        // One star stands for a single segment; two let the capture hold slashes.
        if (route.placeholder == Route::Placeholder::Segment && capture.find('/') != std::string_view::npos) {
            continue;
        }
        return Match{&route, std::string(capture)};
    }
    return std::nullopt;
}

}  // namespace backend
