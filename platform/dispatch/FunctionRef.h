//===- platform/dispatch/FunctionRef.h - A non-owning callable reference ---===//
//
// `FunctionRef` refers to a callable for the duration of a call, without copying
// or allocating: row loops are handed to the worker pool this way, once per
// pass, so a filter's frame costs no heap allocation.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace dispatch {

template <typename Signature> class FunctionRef;

template <typename Result, typename... Arguments> class FunctionRef<Result(Arguments...)> {
public:
    template <typename Callable>
    requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> &&
             std::is_invocable_r_v<Result, Callable&, Arguments...>)
        FunctionRef(Callable&& callable) // NOLINT: implicit by design, like a function pointer
        : m_object(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          m_call([](void* object, Arguments... arguments) -> Result {
              return (*static_cast<std::remove_reference_t<Callable>*>(object))(
                  std::forward<Arguments>(arguments)...);
          }) {}

    Result operator()(Arguments... arguments) const {
        return m_call(m_object, std::forward<Arguments>(arguments)...);
    }

private:
    void* m_object;
    Result (*m_call)(void*, Arguments...);
};

} // namespace dispatch
