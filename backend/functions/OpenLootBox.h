#pragma once
// "OpenLootBox": one opening of a store loot box, sent alone once the client has drawn its gifts.
// The box must be the game data's, paid at its price in its currency, with as many gifts as it gives
// and each of them one it can give, and ready by its timer; then the price is charged, the gifts
// granted and the timer started. The client's draw is only checked, not redone: a modified client
// can still choose the box's rarest gifts.

#include "backend/CloudFunctions.h"

namespace backend::functions {

FunctionReply OpenLootBox(const FunctionCall& call);

}  // namespace backend::functions
