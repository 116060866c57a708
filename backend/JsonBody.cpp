/*
 * Parses a request body event by event, so that nesting can be refused before the next level
 * exists. OfRequest calls Parse, which runs the JSON library's SAX parser; value events place
 * their value in the tree, and an event that returns false ends the parse. The caller gets either
 * a whole tree or a null value with the problem.
 */
#include "backend/JsonBody.h"

#include <vector>

namespace backend {
namespace {

using Json = nlohmann::json;

// Builds the tree as the parser reads it, and stops the parse at the first level past the bound.
class BoundedBuilder : public nlohmann::json_sax<Json> {
public:
    BoundedBuilder(Json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    // Tells a stop for depth from a syntax error, since the parser returns false for both.
    bool tooDeep = false;

    bool null() override { return Add(nullptr) != nullptr; }
    bool boolean(bool value) override { return Add(value) != nullptr; }
    bool number_integer(number_integer_t value) override { return Add(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return Add(value) != nullptr; }
    bool number_float(number_float_t value, const string_t&) override { return Add(value) != nullptr; }
    bool string(string_t& value) override { return Add(std::move(value)) != nullptr; }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::value_t::object); }
    bool key(string_t& key) override {
        // Creates the member as null and keeps its address for the value that follows. A repeated
        // key finds the same slot, so its last value wins.
        member_ = &(*open_.back())[std::move(key)];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::value_t::array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // Places a value at the root, at the end of the open array or in the slot key() chose. Growing
    // an array may move its elements, but no pointer in open_ aims at one of them then, since a
    // child is closed before its next sibling is added.
    template <class Value>
    Json* Add(Value&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<Value>(value));
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.emplace_back(std::forward<Value>(value));
            return &parent.back();
        }
        *member_ = Json(std::forward<Value>(value));
        return member_;
    }
    bool Open(Json::value_t type) {
        // open_ holds one entry per unclosed level: with a bound of 2, [[1]] passes and the third
        // bracket of [[[1]]] is refused. Scalars don't count as a level.
        if (open_.size() >= maxDepth_) {
            tooDeep = true;
            return false;
        }
        open_.push_back(Add(type));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::size_t maxDepth_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
};

}  // namespace

JsonBody JsonBody::Parse(std::string_view text, std::size_t maxDepth) {
    JsonBody body;
    BoundedBuilder builder(body.value, maxDepth);
    // The final true demands that only whitespace follow the value, so other trailing text is
    // malformed too.
    if (!Json::sax_parse(text, &builder, Json::input_format_t::json, true)) {
        body.problem = builder.tooDeep ? Problem::TooDeep : Problem::Malformed;
        // Drops whatever was built before the parse stopped.
        body.value = nullptr;
    }
    return body;
}

JsonBody JsonBody::OfRequest(const HttpRequest& request, int maxDepth) {
    JsonBody body = Parse(request.body, static_cast<std::size_t>(maxDepth));
    if (body.problem == Problem::TooDeep) {
        LogRefusal(request.method + " " + request.path, request.client, body.ProblemText(maxDepth));
    }
    return body;
}

std::string JsonBody::ProblemText(int maxDepth) const {
    return problem == Problem::TooDeep
               ? "the JSON is nested deeper than " + std::to_string(maxDepth) + " levels"
               : "couldn't parse JSON object, array, or value";
}

}  // namespace backend
