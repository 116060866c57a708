#pragma once
// A versus-mode pickup of the tests, whose real kinds (modes/PVPPickup.h) stand above them: a pooled
// object that a test sets out and collects by hand.

#include "interfaces/modes/IPVPPickup.h"

namespace testkit {

class StandInPickup : public IPVPPickup {};

}  // namespace testkit
