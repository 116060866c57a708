#include "backend/functions/EconomyFunctions.h"

#include "backend/functions/SaveTransactions.h"

namespace backend::functions {

void RegisterEconomyFunctions(CloudFunctions& functions) {
    functions.Register("SaveTransactions", SaveTransactions);
}

}  // namespace backend::functions
