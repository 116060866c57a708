#pragma once
// The `ProfileStats` a new player starts with, in the stored form the client's creation writes: the
// one economy record a client may write itself, and only while it has none.

#include <nlohmann/json.hpp>

namespace backend {

nlohmann::json NewPlayerStats();

}  // namespace backend
