#pragma once
// Named operations of a component type: what delayed calls (Component::Invoke) and animation events
// call. They belong to the type, not to each component: a type lists them in its Describe
// (engine/content/TypeRegistry.h), which fills the type's table here, and every component of the
// type, however it was made, reads that table. A derived type's table starts with its base's.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

class OperationTable {
public:
    using Operation = std::function<void(Component&)>;

    OperationTable() = default;
    OperationTable(const OperationTable&) = delete;
    OperationTable& operator=(const OperationTable&) = delete;

    // The table of T, one for the process.
    template <class T>
    static OperationTable& Of() {
        static OperationTable table;
        return table;
    }

    // A member function of T as the operation of that name; a later one of the same name replaces it.
    template <class T>
    void Add(std::string name, void (T::*method)()) {
        Add(std::move(name),
            [method](Component& component) { (detail::DownCast<T>(&component)->*method)(); });
    }
    void Add(std::string name, Operation operation);
    // The operations of `base` that this table does not have yet.
    void Inherit(const OperationTable& base);

    // The operation of that name, or null.
    const Operation* Find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, Operation>> operations_;
};

}  // namespace engine
