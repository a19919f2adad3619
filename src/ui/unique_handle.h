// Sole ownership of an operating-system handle or GDI object: closed exactly once, when the
// owner goes away or is given another one. Move-only, so ownership is always visible in the
// code that passes it on.
#pragma once

#include <utility>

namespace pulsello {

// T is the handle type; its value-initialised form (0 or null) means "no handle". Close is a
// stateless function object that releases one handle.
template <class T, class Close> class UniqueHandle {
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
    explicit operator bool() const noexcept { return handle_ != T{}; }

    // Gives up ownership without closing.
    T Release() noexcept { return std::exchange(handle_, T{}); }

    void Reset(T handle = T{}) noexcept {
        T old = std::exchange(handle_, handle);
        if (old != T{}) {
            Close{}(old);
        }
    }

private:
    T handle_{};
};

} // namespace pulsello
