/*
 * Fills the function table with the six economy functions under the names clients call them by.
 */
#include "backend/functions/EconomyFunctions.h"

#include "backend/functions/BuyPackage.h"
#include "backend/functions/IAPurchase.h"
#include "backend/functions/OpenLootBox.h"
#include "backend/functions/ResetMissions.h"
#include "backend/functions/SaveTransactions.h"
#include "backend/functions/UpdateProfileStageProgress.h"

namespace backend::functions {

void RegisterEconomyFunctions(CloudFunctions& functions, const StoreReceipts& receipts) {
    functions.Register("SaveTransactions", SaveTransactions);
    functions.Register("OpenLootBox", OpenLootBox);
    // IAPurchase needs a second argument, so a lambda supplies it. The lambda holds its own copy
    // of the receipt checker, so the caller's object need not outlive the registration.
    functions.Register("IAPurchase",
                       [receipts](const FunctionCall& call) { return IAPurchase(call, receipts); });
    functions.Register("BuyPackage", BuyPackage);
    functions.Register("ResetMissions", ResetMissions);
    functions.Register("UpdateProfileStageProgress", UpdateProfileStageProgress);
}

}  // namespace backend::functions
