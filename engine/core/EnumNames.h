#pragma once
// The names of an enum's values, written once beside the enum and used both to load content
// (TypeRegistry::Add<E>) and to print values:
//
//     enum class CarType { Player = 0, Enemy = 1, Unassigned = 2 };
//     constexpr auto NamesOf(CarType) {
//         return engine::EnumNames<CarType>({{CarType::Player, "Player"}, {CarType::Enemy, "Enemy"},
//                                            {CarType::Unassigned, "Unassigned"}});
//     }
//
//     engine::EnumName(CarType::Enemy)  // "Enemy"
//
// NamesOf is found by argument-dependent lookup, so it stands in the enum's namespace; an enum nested
// in a class gives it as a friend function in that class.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// A table of names from a braced list, each entry {value, "name"}.
template <class E, std::size_t N>
constexpr std::array<EnumEntry<E>, N> EnumNames(const EnumEntry<E> (&entries)[N]) {
    return std::to_array(entries);
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    {NamesOf(value)};
};

namespace detail {

template <NamedEnum E>
inline constexpr auto kEnumNames = NamesOf(E{});

}  // namespace detail

// Every value with its name, in the order written.
template <NamedEnum E>
constexpr const auto& EnumNamesOf() {
    return detail::kEnumNames<E>;
}

// The value's name; empty for a value that has none.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    const auto& names = EnumNamesOf<E>();
    const auto found = std::find_if(names.begin(), names.end(),
                                    [value](const EnumEntry<E>& entry) { return entry.value == value; });
    return found != names.end() ? found->name : std::string_view();
}

}  // namespace engine
