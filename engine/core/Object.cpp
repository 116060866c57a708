/*
 * Ties an object's lifetime to the token its Refs share, and derives readable class names from
 * run-time type information.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

void detail::LifeToken::Free(LifeToken* token) {
    delete token;
}

// The count starts at 0 and Acquire makes it 1, the object's own share.
Object::Object() : token_(detail::LifeToken::Acquire(new detail::LifeToken{this, 0})) {}

Object::~Object() {
    // Cleared before the release, because Refs may keep the token alive and must read null from
    // it.
    token_->object = nullptr;
    detail::LifeToken::Release(token_);
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full =
        status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // The search runs backwards from the first '<', so qualifiers in template arguments are
    // ignored: "engine::Pool<game::Item>" gives "Pool<game::Item>".
    const std::size_t qualifierEnd = full.rfind("::", full.find('<'));
    return qualifierEnd == std::string::npos ? full : full.substr(qualifierEnd + 2);
}

std::string Object::TypeName() const {
    return ShortTypeName(typeid(*this));
}

}  // namespace engine
