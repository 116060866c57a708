/*
 * Describes the single field of the float, int and bool variables, "Value", the key under which
 * content gives their starting value.
 */
#include "engine/ai/SharedVariable.h"

#include "engine/content/TypeRegistry.h"

namespace engine::bt {

void SharedFloat::Describe(TypeBuilder<SharedFloat>& type) {
    type.Field("Value", &SharedFloat::Value);
}

void SharedInt::Describe(TypeBuilder<SharedInt>& type) {
    type.Field("Value", &SharedInt::Value);
}

void SharedBool::Describe(TypeBuilder<SharedBool>& type) {
    type.Field("Value", &SharedBool::Value);
}

}  // namespace engine::bt
