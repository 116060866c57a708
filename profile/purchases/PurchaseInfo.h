#pragma once
// The record of an in-app purchase that the "IAPurchase" cloud function checks.

#include <string>

#include "common/JDateTime.h"
#include "common/RecordJson.h"

namespace VXH {

struct PurchaseInfo {
    std::string ProductID;
    Brackwyn::JDateTime TransactionTime = Brackwyn::JDateTime::NowTimestamp();
    float Price = 0.0f;  // US dollars, from the game data
    std::string Receipt;
    std::string TransactionId;
    double LocalizedPrice = 0.0;  // in the store's currency
    std::string LocalizedCurrency;
};
BRACKWYN_RECORD(PurchaseInfo, ProductID, TransactionTime, Price, Receipt, TransactionId, LocalizedPrice,
                LocalizedCurrency)

}  // namespace VXH
