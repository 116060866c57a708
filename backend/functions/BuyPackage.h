#pragma once
// "BuyPackage": a gold package of the game data bought with gems. A call that carries a "requestId"
// is decided once: sent again after a lost reply, it gets the first answer and pays nothing more.

#include "backend/CloudFunctions.h"

namespace backend::functions {

FunctionReply BuyPackage(const FunctionCall& call);

}  // namespace backend::functions
