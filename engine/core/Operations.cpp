/*
 * Stores operations in a small list searched by name, with at most one entry per name.
 */
#include "engine/core/Operations.h"

#include <algorithm>

namespace engine {

void OperationTable::Add(std::string name, Operation operation) {
    for (auto& [existingName, existing] : operations_) {
        if (existingName == name) {
            existing = std::move(operation);
            return;
        }
    }
    operations_.emplace_back(std::move(name), std::move(operation));
}

// Existing entries win, and Add replaces inherited ones, so a type's own operation prevails
// whichever of the two runs first.
void OperationTable::Inherit(const OperationTable& base) {
    for (const auto& [name, operation] : base.operations_) {
        if (Find(name) == nullptr) {
            operations_.emplace_back(name, operation);
        }
    }
}

// The pointer leads into the vector, so a later Add or Inherit may invalidate it.
const OperationTable::Operation* OperationTable::Find(std::string_view name) const {
    const auto found = std::find_if(operations_.begin(), operations_.end(),
                                    [name](const auto& entry) { return entry.first == name; });
    return found != operations_.end() ? &found->second : nullptr;
}

}  // namespace engine
