#pragma once
// The game's economy functions, which a backend serves from the start.

#include "backend/CloudFunctions.h"

namespace backend::functions {

void RegisterEconomyFunctions(CloudFunctions& functions);

}  // namespace backend::functions
