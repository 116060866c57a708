#pragma once
// "SaveTransactions": the client's queued economy changes, decided one by one in order against the
// stored profile. Each ID is decided once: a valid transaction is applied, an invalid one refused
// with its reason and logged, and either decision is kept, so a batch sent again after a lost reply
// gets the same answer and changes nothing more.

#include "backend/CloudFunctions.h"

namespace backend::functions {

FunctionReply SaveTransactions(const FunctionCall& call);

}  // namespace backend::functions
