//===- platform/foundation/SelfPointers.h - An object's own pointers, typed -===//
//
// An object made by `std::make_shared`, whose class or one of its bases derives
// from `std::enable_shared_from_this`, reaches its own pointers here typed as its
// own class, not as the base that enabled them:
//  - `strongSelf(this)`: the shared pointer, which keeps the object alive (a
//    block queued for later, a delegate the object hands out);
//  - `weakSelf(this)`: the weak pointer, for links that must not keep it alive;
//  - `weakly(this, call)`: a callable that runs `call` on the object while the
//    object exists and does nothing once it is gone. `call` is a member function
//    (`weakly(this, &Screen::didClickBack)`) or anything callable with the object
//    first; the callable's own arguments follow it.
//
// On an object no shared pointer owns, `strongSelf` throws `std::bad_weak_ptr`
// as `shared_from_this` does; `weakSelf` is empty and `weakly` calls nothing, as
// with `weak_from_this`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace foundation {

template <typename T> std::shared_ptr<T> strongSelf(T* object) {
    return std::static_pointer_cast<T>(object->shared_from_this());
}

template <typename T> std::weak_ptr<T> weakSelf(T* object) {
    return std::static_pointer_cast<T>(object->weak_from_this().lock());
}

template <typename T, typename Call> auto weakly(T* object, Call call) {
    return [weak = weakSelf(object), call = std::move(call)](auto&&... arguments) {
        if (const auto self = weak.lock())
            static_cast<void>(
                std::invoke(call, *self, std::forward<decltype(arguments)>(arguments)...));
    };
}

} // namespace foundation
