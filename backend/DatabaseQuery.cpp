/*
 * Reads ordering and filtering parameters of a request and applies them to a value that was read.
 * Parse turns the form fields into a query or a text saying what is wrong, and Problem then checks
 * the index for the path asked. Apply lists the value's children, finds what each is ordered by,
 * drops those outside the bounds, sorts the rest and cuts them to the limit. The comparison
 * helpers define one order that bounds and sorting share.
 */
#include "backend/DatabaseQuery.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "backend/AccessRules.h"
#include "platform/cloud/DatabaseTree.h"

namespace backend {
namespace {

using Json = nlohmann::json;

// Where a value falls in the order before its own kind is compared.
int Rank(const Json& value) {
    if (value.is_null()) {
        return 0;
    }
    // False and true get ranks of their own, so rank alone orders them.
    if (value.is_boolean()) {
        return value.get<bool>() ? 2 : 1;
    }
    if (value.is_number()) {
        return 3;
    }
    return value.is_string() ? 4 : 5;
}

// Below zero when a sorts before b, zero when the order does not tell them apart.
int CompareValues(const Json& a, const Json& b) {
    const int rankA = Rank(a);
    const int rankB = Rank(b);
    if (rankA != rankB) {
        return rankA < rankB ? -1 : 1;
    }
    if (rankA == 3) {
        // Integers and fractions share one scale, so 1 and 1.0 tie.
        const double x = a.get<double>();
        const double y = b.get<double>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (rankA == 4) {
        return a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
    }
    // Nulls, equal booleans, objects and arrays tie here; the sort in Apply then decides by key.
    return 0;
}

std::optional<std::int32_t> IntegerKey(const std::string& key) {
    // "01", "-0" and "+1" are texts, as the cloud reads them.
    const bool canonical = key == "0" || (!key.empty() && key[0] != '0' && key[0] != '+' &&
                                          !(key[0] == '-' && (key.size() == 1 || key[1] == '0')));
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    // The whole text must be a number that fits 32 bits: "-5" passes, while "7a" stops early and
    // "2147483648" overflows, so both stay texts.
    if (!canonical || error != std::errc() || end != key.data() + key.size()) {
        return std::nullopt;
    }
    return number;
}

// Integer keys come before texts and compare by number: "2", then "10", then "01", which counts as
// a text.
int CompareKeys(const std::string& a, const std::string& b) {
    const std::optional<std::int32_t> x = IntegerKey(a);
    const std::optional<std::int32_t> y = IntegerKey(b);
    if (x && y) {
        return *x < *y ? -1 : (*y < *x ? 1 : 0);
    }
    if (x || y) {
        return x ? -1 : 1;
    }
    return a.compare(b);
}

std::optional<Json> JsonParam(const FormFields& params, const char* name) {
    const std::optional<std::string> text = params.Find(name);
    if (!text) {
        return std::nullopt;
    }
    // Parsing without exceptions gives a discarded value for malformed JSON, so callers can tell
    // it from an absent parameter, which is nullopt.
    return Json::parse(*text, nullptr, false);
}

// A limit's value, or why it is none.
std::variant<std::optional<std::size_t>, std::string> LimitParam(const FormFields& params, const char* name) {
    const std::optional<Json> value = JsonParam(params, name);
    if (!value) {
        return std::optional<std::size_t>();
    }
    // The parser stores whole numbers without a minus sign as unsigned, so this one test refuses
    // -1, 2.5, quoted numbers and malformed JSON; zero is refused separately.
    if (!value->is_number_unsigned() || value->get<std::uint64_t>() == 0) {
        return std::string(name) + " must be a positive integer";
    }
    return std::optional<std::size_t>(value->get<std::size_t>());
}

}  // namespace

// Returns the first problem found. The checks run from single parameters to their combinations, so
// later ones can rely on well-formed values.
std::variant<DatabaseQuery, std::string> DatabaseQuery::Parse(const FormFields& params) {
    DatabaseQuery query;
    const std::optional<std::string> shallow = params.Find("shallow");
    // Just the exact text "true" turns this on; any other text leaves it off without an error.
    query.shallow_ = shallow == "true";
    for (const auto& [name, bound] : {std::pair{"startAt", &query.start_}, std::pair{"endAt", &query.end_},
                                      std::pair{"equalTo", &query.equal_}}) {
        *bound = JsonParam(params, name);
        // A bound of null is allowed and counts as present: the optional is set and holds a JSON
        // null.
        if (*bound && (bound->value().is_discarded() || bound->value().is_structured())) {
            return std::string(name) + " must be a JSON number, text, boolean or null";
        }
    }
    for (const auto& [name, limit] :
         {std::pair{"limitToFirst", &query.first_}, std::pair{"limitToLast", &query.last_}}) {
        auto parsed = LimitParam(params, name);
        if (std::string* problem = std::get_if<std::string>(&parsed)) {
            return *problem;
        }
        *limit = std::get<std::optional<std::size_t>>(parsed);
    }
    const bool bounded = query.first_ || query.last_ || query.start_ || query.end_ || query.equal_;
    const std::optional<Json> orderBy = JsonParam(params, "orderBy");
    if (!orderBy) {
        if (bounded) {
            return std::string("orderBy must be defined when other query parameters are defined");
        }
        return query;
    }
    if (!orderBy->is_string()) {
        return std::string("orderBy must be a valid JSON encoded path");
    }
    if (query.shallow_) {
        return std::string("shallow cannot be combined with orderBy or its limits");
    }
    const std::string& order = orderBy->get_ref<const std::string&>();
    if (order == "$key") {
        query.order_ = Order::Key;
    } else if (order == "$value") {
        // A name such as "$other" also ends in the error below, because "$" may not stand in a
        // key. The root is refused since it names no child to order by.
        query.order_ = Order::Value;
    } else if (const std::optional<DatabasePath> child = DatabasePath::Parse(order);
               child && !child->IsRoot()) {
        query.order_ = Order::Child;
        query.child_ = *child;
    } else {
        return "orderBy must be \"$key\", \"$value\" or a child path, not " + orderBy->dump();
    }
    if (query.first_ && query.last_) {
        return std::string("limitToFirst and limitToLast cannot be combined");
    }
    if (query.equal_ && (query.start_ || query.end_)) {
        return std::string("equalTo cannot be combined with startAt or endAt");
    }
    // Apply reads both sides as strings when ordering by key, and a number here would make that
    // read throw.
    if (query.order_ == Order::Key) {
        for (const std::optional<Json>* bound : {&query.start_, &query.end_, &query.equal_}) {
            if (*bound && !(*bound)->is_string()) {
                return std::string("when ordering by \"$key\", startAt, endAt and equalTo must be texts");
            }
        }
    }
    return query;
}

// Kept apart from Parse because the answer depends on the place being read; ordering by key or
// value passes without an index.
std::optional<std::string> DatabaseQuery::Problem(const DatabasePath& path) const {
    if (order_ != Order::Child || AccessRules::IsIndexed(path, child_)) {
        return std::nullopt;
    }
    return "Index not defined, add \".indexOn\": \"" + child_.Text() + "\", for path \"/" + path.Text() +
           "\", to the rules";
}

Json DatabaseQuery::Apply(const Json& value) const {
    // A single value or null has no children to choose from, so it is returned whole.
    if (!value.is_structured() || IsEmpty()) {
        return value;
    }
    // Holds pointers into `value` instead of copies; they stay good because `value` is not changed
    // during the call.
    std::vector<std::pair<std::string, const Json*>> children;
    if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) {
            // Array elements get their index as key, so arrays and objects share the steps below.
            children.emplace_back(std::to_string(index), &value[index]);
        }
    } else {
        for (const auto& [key, child] : value.items()) {
            children.emplace_back(key, &child);
        }
    }
    if (shallow_) {
        Json answer = Json::object();
        for (const auto& [key, child] : children) {
            answer[key] = true;
        }
        return platform::DatabaseTree::Shown(answer);
    }

    const auto ordered = [this](const std::pair<std::string, const Json*>& child) -> Json {
        if (order_ == Order::Key) {
            return child.first;
        }
        if (order_ == Order::Value) {
            return *child.second;
        }
        const Json* node = child.second;
        for (const std::string& key : child_.Keys()) {
            // Only objects are entered. Ordered by "a/b", {"a":{"b":3}} gives 3, while {"a":3}
            // stops at the number and gives null, the lowest rank.
            const auto found = node->is_object() ? node->find(key) : node->end();
            if (found == node->end()) {
                return nullptr;
            }
            node = &*found;
        }
        return *node;
    };
    const auto compare = [this](const Json& a, const Json& b) {
        return order_ == Order::Key ? CompareKeys(a.get<std::string>(), b.get<std::string>())
                                    : CompareValues(a, b);
    };
    std::vector<std::pair<Json, std::pair<std::string, const Json*>>> kept;
    for (const auto& child : children) {
        Json orderedValue = ordered(child);
        // Both ends are inclusive: startAt 2 with endAt 5 keeps 2 and 5. A child without the
        // ordered place counts as null, so equalTo null selects it.
        if ((equal_ && compare(orderedValue, *equal_) != 0) ||
            (start_ && compare(orderedValue, *start_) < 0) || (end_ && compare(orderedValue, *end_) > 0)) {
            continue;
        }
        kept.emplace_back(std::move(orderedValue), child);
    }
    std::sort(kept.begin(), kept.end(), [&compare](const auto& a, const auto& b) {
        const int byValue = compare(a.first, b.first);
        // Keys are unique within the value, so breaking ties by key gives the same order on each
        // run and limits cut at a definite child.
        return byValue != 0 ? byValue < 0 : CompareKeys(a.second.first, b.second.first) < 0;
    });
    // The answer is the range from `from` up to but not including `to`. With five children,
    // limitToFirst 2 gives 0 to 2 and limitToLast 2 gives 3 to 5. The minimum keeps a limit of 9
    // from taking the unsigned subtraction below zero.
    std::size_t from = 0;
    std::size_t to = kept.size();
    if (first_) {
        to = std::min(to, *first_);
    }
    if (last_) {
        from = to - std::min(to, *last_);
    }
    // Finding no match gives an empty object, not null.
    if (from == to) {
        return Json::object();
    }
    Json answer = Json::object();
    for (std::size_t i = from; i < to; ++i) {
        // A JSON object of this type keeps its keys sorted as text, so the query's order decides
        // which children are in the answer but not how they are listed.
        answer[kept[i].second.first] = *kept[i].second.second;
    }
    return platform::DatabaseTree::Shown(answer);
}

}  // namespace backend
