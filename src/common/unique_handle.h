// Sole ownership of an operating-system handle or GDI object: closed exactly once, when the
// owner goes away or is given another one. Move-only, so ownership is always visible in the
// code that passes it on. Portable: the Windows kinds are named in common/win32_handles.h.
#pragma once

#include <utility>

namespace pulsello {

// The "no handle" value of most kinds: the value-initialised form, 0 or null.
template <class T> struct ZeroIsEmpty {
    static constexpr T Invalid() noexcept { return T{}; }
};

// T is the handle type. Close is a stateless function object that releases one handle; it is
// never called with the empty value. Empty names that value through a static Invalid(), for
// the kinds whose creators report failure with something other than 0 or null.
template <class T, class Close, class Empty = ZeroIsEmpty<T>> class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(T handle) noexcept : handle_(handle) {}
    ~UniqueHandle() { Reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    T Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Empty::Invalid(); }

    // Gives up ownership without closing.
    T Release() noexcept { return std::exchange(handle_, Empty::Invalid()); }

    void Reset(T handle = Empty::Invalid()) noexcept {
        T old = std::exchange(handle_, handle);
        if (old != Empty::Invalid()) {
            Close{}(old);
        }
    }

private:
    T handle_ = Empty::Invalid();
};

} // namespace pulsello
