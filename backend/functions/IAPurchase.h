#pragma once
// "IAPurchase": credits the gems of a store purchase the client reports once the store has taken the
// money. The receipt must be the store's for that product and transaction, and one transaction
// credits one account once: reported again by its account it answers as the first time and credits
// nothing, reported by another it is refused.

#include "backend/CloudFunctions.h"
#include "backend/StoreReceipts.h"

namespace backend::functions {

FunctionReply IAPurchase(const FunctionCall& call, const StoreReceipts& receipts);

}  // namespace backend::functions
