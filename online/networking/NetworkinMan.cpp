/*
 * Gives the request host's type a description without any fields.
 */
#include "online/networking/NetworkinMan.h"

#include "engine/content/TypeRegistry.h"

namespace Brackwyn::Networking {

void NetworkinMan::Describe(engine::TypeBuilder<NetworkinMan>&) {}

}  // namespace Brackwyn::Networking
