#include "backend/functions/EconomyFunctions.h"

#include "backend/functions/SaveTransactions.h"
#include "backend/functions/UpdateProfileStageProgress.h"

namespace backend::functions {

void RegisterEconomyFunctions(CloudFunctions& functions) {
    functions.Register("SaveTransactions", SaveTransactions);
    functions.Register("UpdateProfileStageProgress", UpdateProfileStageProgress);
}

}  // namespace backend::functions
