/*
 * One macro list is expanded twice, into the enumerators of Key and into the table that pairs each
 * value with its spelling, so the two cannot drift apart.
 */
#pragma once
// The keys of a keyboard that the game and its scripts name.

#include "engine/core/EnumNames.h"

namespace engine {

// Each entry becomes both an enumerator and a name, and its position sets its number. Keep
// DownArrow last, because kKeyCount is worked out from it.
#define ENGINE_INPUT_KEYS(KEY) \
    KEY(A)                     \
    KEY(B)                     \
    KEY(C)                     \
    KEY(D)                     \
    KEY(E)                     \
    KEY(F)                     \
    KEY(G)                     \
    KEY(H)                     \
    KEY(I)                     \
    KEY(J)                     \
    KEY(K)                     \
    KEY(L)                     \
    KEY(M)                     \
    KEY(N)                     \
    KEY(O)                     \
    KEY(P)                     \
    KEY(Q)                     \
    KEY(R)                     \
    KEY(S)                     \
    KEY(T)                     \
    KEY(U)                     \
    KEY(V)                     \
    KEY(W)                     \
    KEY(X)                     \
    KEY(Y)                     \
    KEY(Z)                     \
    KEY(Alpha0)                \
    KEY(Alpha1)                \
    KEY(Alpha2)                \
    KEY(Alpha3)                \
    KEY(Alpha4)                \
    KEY(Alpha5)                \
    KEY(Alpha6)                \
    KEY(Alpha7)                \
    KEY(Alpha8)                \
    KEY(Alpha9)                \
    KEY(Space)                 \
    KEY(Return)                \
    KEY(Escape)                \
    KEY(Backspace)             \
    KEY(Tab)                   \
    KEY(LeftShift)             \
    KEY(RightShift)            \
    KEY(LeftControl)           \
    KEY(RightControl)          \
    KEY(LeftArrow)             \
    KEY(RightArrow)            \
    KEY(UpArrow)               \
    KEY(DownArrow)

// With no explicit values the numbers run from 0 without gaps: A is 0, Z is 25, Alpha0 is 26 and
// DownArrow is 48.
enum class Key {
#define ENGINE_INPUT_KEY_VALUE(name) name,
    ENGINE_INPUT_KEYS(ENGINE_INPUT_KEY_VALUE)
#undef ENGINE_INPUT_KEY_VALUE
};

// The unnamed parameter only selects this overload by its type. `#name` turns the enumerator into
// text, so Key::Space is paired with "Space".
constexpr auto NamesOf(Key) {
#define ENGINE_INPUT_KEY_NAME(name) {Key::name, #name},
    return EnumNames<Key>({ENGINE_INPUT_KEYS(ENGINE_INPUT_KEY_NAME)});
#undef ENGINE_INPUT_KEY_NAME
}

// Here 48 + 1 = 49.
inline constexpr int kKeyCount = static_cast<int>(Key::DownArrow) + 1;

}  // namespace engine
