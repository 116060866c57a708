#pragma once
// JSON from outside (request bodies) parsed with its nesting bounded. The bound is checked while
// parsing, before any deeper level is built, so no later step (copying, checking, storing, writing it
// out again) ever walks a tree deeper than the bound: a body nested a million levels deep costs one
// pass over its text and is refused.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/HttpMessage.h"

namespace backend {

struct JsonBody {
    enum class Problem { None, Malformed, TooDeep };

    nlohmann::json value;  // null unless the problem is None
    Problem problem = Problem::None;

    static JsonBody Parse(std::string_view text, std::size_t maxDepth);
    // A request's body; a refusal for depth is logged as every limit's refusal is.
    static JsonBody OfRequest(const HttpRequest& request, int maxDepth);
    // What a refusal says: the parser's own complaint, or the depth.
    std::string ProblemText(int maxDepth) const;
    bool Ok() const { return problem == Problem::None; }
};

}  // namespace backend
