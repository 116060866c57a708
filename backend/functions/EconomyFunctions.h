#pragma once
// The game's economy functions, which a backend serves from the start.

#include "backend/CloudFunctions.h"
#include "backend/StoreReceipts.h"

namespace backend::functions {

// `receipts` checks what the store reports to "IAPurchase".
void RegisterEconomyFunctions(CloudFunctions& functions, const StoreReceipts& receipts);

}  // namespace backend::functions
