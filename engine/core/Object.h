#pragma once
// Base of everything that can be destroyed (scene objects and components) and the weak reference
// that others hold to it.
//
// Destroying is deferred to the end of the frame, but a destroyed object reads as destroyed at once:
// every Ref to it turns empty the moment Destroy is called. Never keep a raw pointer to an object
// owned elsewhere across frames; keep a Ref.

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Object;

// The class name of a type without its namespaces ("MainThreadDispatcher").
std::string ShortTypeName(const std::type_info& type);

namespace detail {

// Shared between an object and every Ref to it. `object` turns null when the object is destroyed.
// Only the main thread touches these, so the count is a plain integer. The object and each Ref hold
// one count, so a token is freed only by the release of its last holder.
struct LifeToken {
    Object* object = nullptr;
    std::uint32_t refs = 0;

    static LifeToken* Acquire(LifeToken* token) {
        if (token != nullptr) {
            ++token->refs;
        }
        return token;
    }
    static void Release(LifeToken* token) {
        if (token != nullptr && --token->refs == 0) {
            Free(token);
        }
    }

private:
    // Out of line: where two Refs to one token end in the same function, an inlined delete makes
    // GCC 12 believe the second release reads the count the first one freed (it cannot see that the
    // first one was not the last holder), and -Wuse-after-free stops optimised builds.
    static void Free(LifeToken* token);
};

// Down from a base to the type the object is known to be. A type that reaches its base through a
// virtual base (a seam that extends another seam, made by a class that extends the other's maker)
// cannot be reached by static_cast, so it takes the checked cast; every other type keeps the free one.
template <class T, class B>
T* DownCast(B* base) {
    if constexpr (requires { static_cast<T*>(base); }) {
        return static_cast<T*>(base);
    } else {
        return dynamic_cast<T*>(base);
    }
}

}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual std::string Name() const = 0;
    // The class name of the most derived type, without its namespaces ("MainThreadDispatcher").
    std::string TypeName() const;
    bool IsDestroyed() const { return token_->object == nullptr; }

protected:
    Object();

private:
    template <class T>
    friend class Ref;
    friend class Engine;

    void MarkDestroyed() { token_->object = nullptr; }

    detail::LifeToken* token_;
};

// A weak reference: empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
    Ref(T* object) : token_(object != nullptr ? Acquire(object) : nullptr) {}  // NOLINT
    Ref(T& object) : token_(Acquire(&object)) {}                               // NOLINT

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : token_(detail::LifeToken::Acquire(other.token_)) {}  // NOLINT

    Ref(const Ref& other) : token_(detail::LifeToken::Acquire(other.token_)) {}
    Ref(Ref&& other) noexcept : token_(other.token_) { other.token_ = nullptr; }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            detail::LifeToken* previous = token_;
            token_ = detail::LifeToken::Acquire(other.token_);
            detail::LifeToken::Release(previous);
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::LifeToken::Release(token_);
            token_ = other.token_;
            other.token_ = nullptr;
        }
        return *this;
    }
    ~Ref() { detail::LifeToken::Release(token_); }

    // The object, or null once it is destroyed (or when none was set).
    T* Get() const {
        if (token_ == nullptr || token_->object == nullptr) {
            return nullptr;
        }
        return detail::DownCast<T>(token_->object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // Needs no complete type, so that a holder of a forward-declared type can test it.
    explicit operator bool() const { return token_ != nullptr && token_->object != nullptr; }

    void Reset() { *this = Ref(); }

    // A reference of a derived type when the object is one, else empty.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* object) const { return Get() == object; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <class U>
    friend class Ref;

    static detail::LifeToken* Acquire(T* object) {
        return detail::LifeToken::Acquire(static_cast<Object*>(object)->token_);
    }

    detail::LifeToken* token_ = nullptr;
};

}  // namespace engine
