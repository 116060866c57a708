#pragma once
// The realtime database's REST query parameters on a read, as the cloud defines them:
//   orderBy       "$key", "$value" or a child path, each as quoted JSON ("\"$key\"", "\"Score\"")
//   limitToFirst, limitToLast   how many children to keep from either end of the order
//   startAt, endAt, equalTo     JSON values bounding the ordered value (the key, for "$key")
//   shallow=true  each child of an object answered as true
// The order puts children without the ordered value first, then false, true, numbers, texts and
// objects; equal values follow their keys, and keys that are 32-bit integers come before the rest
// in number order. An order by a child needs that child named in the access rules' index.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "backend/DatabasePath.h"
#include "backend/FormFields.h"

namespace backend {

class DatabaseQuery {
public:
    enum class Order { None, Key, Value, Child };

    // The query of a request's parameters, or why they do not make one.
    static std::variant<DatabaseQuery, std::string> Parse(const FormFields& params);

    // Why this query cannot be run at `path` (a child order without an index), or empty.
    std::optional<std::string> Problem(const DatabasePath& path) const;
    // The children of `value` that the query selects, or `value` itself when it selects nothing.
    nlohmann::json Apply(const nlohmann::json& value) const;
    bool IsEmpty() const { return order_ == Order::None && !shallow_; }

private:
    Order order_ = Order::None;
    DatabasePath child_;
    std::optional<std::size_t> first_;
    std::optional<std::size_t> last_;
    std::optional<nlohmann::json> start_;
    std::optional<nlohmann::json> end_;
    std::optional<nlohmann::json> equal_;
    bool shallow_ = false;
};

}  // namespace backend
